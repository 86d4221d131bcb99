#include "app/Logging.h"

namespace vorn {

// The shell's own messages (desktop services such as the chimes); QT_LOGGING_RULES="vorn.app.debug=true"
// shows them.
Q_LOGGING_CATEGORY(lcApp, "vorn.app", QtInfoMsg)
// The memory report (MemoryReport), quiet unless asked for.
Q_LOGGING_CATEGORY(lcMemory, "vorn.memory", QtInfoMsg)

} // namespace vorn
