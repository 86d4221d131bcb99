#pragma once

#include "protocol/CommandEnvelope.h"
#include "protocol/CommandReply.h"

#include <QDateTime>
#include <QString>

namespace vorn {

// One row of the received-command list, identified by its command's id.
struct ReceivedCommand
{
    CommandEnvelope command;
    QDateTime at;
    // "deck", "stream" or "page".
    QString via;
    // "waiting", then "done", "failed" or "no reply".
    QString reply;

    friend bool operator==(const ReceivedCommand &, const ReceivedCommand &) = default;
};

// The reply text a record shows once its command is answered.
QString replyText(const CommandReply &reply);

} // namespace vorn
