#pragma once

#include "protocol/CancellationToken.h"

#include <qcoro/qcorotask.h>

class QNetworkReply;

namespace vorn {

// Waits until `reply` has finished. Cancelling `cancel` aborts the reply (through the event
// loop of the reply's thread), which then finishes with QNetworkReply::OperationCanceledError;
// the wait therefore always ends with a finished reply. The reply is never deleted here: whoever
// created it deletes it afterwards (deleteLater).
QCoro::Task<void> awaitFinished(QNetworkReply *reply, CancellationToken cancel);

} // namespace vorn
