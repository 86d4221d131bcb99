#include "protocol/NetworkAwait.h"

#include <QNetworkReply>
#include <qcoro/qcorosignal.h>

namespace vorn {

namespace {

// Aborts the reply when the token is cancelled. Queued, because cancellation may come from any
// thread and must not run the reply's signal handlers inside the caller of cancel().
struct AbortOnCancel
{
    QNetworkReply *reply;
    void operator()() const
    {
        // The reply is the call's context: once it is gone, the call is dropped.
        QMetaObject::invokeMethod(
            reply, [r = reply] { r->abort(); }, Qt::QueuedConnection);
    }
};

} // namespace

QCoro::Task<void> awaitFinished(QNetworkReply *reply, CancellationToken cancel)
{
    if (reply->isFinished())
        co_return;
    if (cancel.isCancelled()) {
        reply->abort();
        co_return;
    }
    const std::stop_callback abortOnCancel(cancel.stopToken(), AbortOnCancel { reply });
    co_await qCoro(reply, &QNetworkReply::finished);
}

} // namespace vorn
