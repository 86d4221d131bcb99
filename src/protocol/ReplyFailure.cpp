/*
 * Chooses the text for a failed reply; the caller's flag decides how a cancelled operation reads.
 */
#include "protocol/ReplyFailure.h"

#include <QNetworkReply>

namespace vorn {

QString replyFailure(const QNetworkReply &reply, bool cancelled)
{
    if (reply.error() == QNetworkReply::OperationCanceledError && !cancelled)
        return QStringLiteral("The request timed out.");
    return reply.errorString();
}

} // namespace vorn
