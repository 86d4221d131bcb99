/*
 * Runs one GET as a coroutine and reduces each way it can end to an ImageFetch. While the reply
 * runs, two signal handlers and a timer coroutine may abort it. The handlers share a flag that
 * marks the abort as a refusal, and the coroutine reads it once the reply has finished.
 */
#include "board/image/ImageFetch.h"

#include "board/image/ImageAddress.h"
#include "protocol/NetworkAwait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace vorn {

namespace {

// Why we aborted a reply ourselves.
struct AbortReason
{
    bool refused = false;
};

QCoro::Task<void> abortAfter(
    Clock &clock, QPointer<QNetworkReply> reply, std::chrono::milliseconds timeout, CancellationToken cancel)
{
    const bool elapsed = co_await clock.sleep(timeout, cancel);
    // The reply may be deleted during the sleep; the QPointer is null then.
    if (elapsed && reply)
        reply->abort();
}

QNetworkRequest imageRequest(const QUrl &url, const ImageFetchLimits &limits)
{
    QNetworkRequest request(url);
    // Under this policy Qt waits at each redirect for redirectAllowed(), which lets the handler in
    // fetchImage() judge the target first.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    return request;
}

} // namespace

QCoro::Task<ImageFetch> fetchImage(
    QNetworkAccessManager &manager, Clock &clock, QUrl url, ImageFetchLimits limits)
{
    if (!isFetchableImageAddress(url))
        co_return ImageFetch {};
    QNetworkReply *reply = manager.get(imageRequest(url, limits));
    auto reason = std::make_shared<AbortReason>();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, reason](const QUrl &target) {
        if (isAllowedImageRedirect(reply->url(), target)) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        // Set before abort(), which emits finished() at once and may resume the waiting coroutine.
        reason->refused = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
        [reply, reason, limits](qint64 received, qint64 total) {
            // The announced total counts too, so an oversized answer can stop before its body
            // arrives. The total is -1 when unknown, and then the received bytes decide.
            if (!reason->refused && std::max(received, total) > limits.maxBytes) {
                reason->refused = true;
                reply->abort();
            }
        });
    CancellationSource finished;
    abortAfter(clock, QPointer<QNetworkReply>(reply), limits.timeout, finished.token());
    co_await awaitFinished(reply, CancellationToken());
    finished.cancel();

    ImageFetch fetch;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt reports statuses from 400 on as errors too; those are answers all the same.
    const bool transportError = reply->error() != QNetworkReply::NoError
        && (reply->error() < QNetworkReply::ContentAccessDenied || !status.isValid());
    // A 404 has an error code from ContentAccessDenied on and a valid status, so it counts as
    // answered. A time-out ends as OperationCanceledError, which lies below that range, so it does
    // not.
    if (!reason->refused && !transportError && status.isValid()) {
        fetch.answered = true;
        fetch.status = status.toInt();
        fetch.body = reply->readAll();
    }
    reply->deleteLater();
    co_return fetch;
}

} // namespace vorn
