#pragma once

#include <QString>

class QNetworkReply;

namespace vorn {

// The description of a reply that failed on its way: Qt's own, except for a time-out. Qt 6.4 ends
// a reply whose transfer time-out passed (QNetworkRequest::setTransferTimeout) exactly as one that
// was aborted, with OperationCanceledError and "Operation canceled" (measured). The player aborts
// a request only when its owner cancels it or when a limit of its own passes, so a reply that ended
// so without `cancelled` ran out of time.
QString replyFailure(const QNetworkReply &reply, bool cancelled);

} // namespace vorn
