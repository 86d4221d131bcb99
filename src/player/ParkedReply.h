#pragma once

#include "player/OneShot.h"
#include "protocol/CommandReply.h"

namespace vorn {

// The wait of a command parked under "ask": its reception awaits it, and the one answer the
// developer gives resumes that reception with the reply.
using ParkedReply = OneShot<CommandReply>;

} // namespace vorn
