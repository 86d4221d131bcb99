#include "protocol/ScreenRequest.h"

#include "protocol/NetworkAwait.h"
#include "protocol/ReplyFailure.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <coroutine>
#include <stop_token>

namespace vorn {

namespace {

// Noted before the reply is aborted for an answer too large to hold; every other abort but the
// caller's cancellation is a time-out (replyFailure).
struct AbortReason
{
    bool tooLarge = false;
};

bool hasHead(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

// Errors of the connection, the transfer and proxies (Qt numbers them below 200), and any error
// that the HTTP status does not explain: Qt turns statuses from 400 on into content and server
// errors, which the caller reads as the status, but it also fails answers whose status was fine,
// for instance a body that would unpack to more than its safety limits allow.
bool isTransportError(const QNetworkReply *reply)
{
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        return false;
    if (error < QNetworkReply::ContentAccessDenied || !hasHead(reply))
        return true;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() < 400;
}

// Aborts the reply once `whole` has passed; the timer lives as long as the reply.
QTimer *limitWholeRequest(QNetworkReply *reply, std::chrono::milliseconds whole)
{
    auto *limit = new QTimer(reply);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit->start(whole);
    return limit;
}

ScreenAnswer transportFailure(QString text)
{
    ScreenAnswer answer;
    answer.kind = ScreenAnswer::Kind::TransportFailure;
    answer.failure = std::move(text);
    return answer;
}

// The answer as far as it has come: its head, and its body when `withBody`. `cancelled`: the
// caller cancelled the request.
ScreenAnswer readAnswer(QNetworkReply *reply, const AbortReason &reason, bool cancelled, bool withBody)
{
    if (reason.tooLarge)
        return transportFailure(
            QStringLiteral("The answer is larger than %1 bytes.").arg(ScreenRequest::maxAnswerBytes));
    if (isTransportError(reply))
        return transportFailure(replyFailure(*reply, cancelled));
    ScreenAnswer answer;
    if (!hasHead(reply))
        return answer; // NotHttp
    answer.kind = ScreenAnswer::Kind::Http;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto &[name, value] : reply->rawHeaderPairs())
        answer.headers.append({ name, value });
    if (withBody)
        answer.body = reply->readAll();
    return answer;
}

// Resumes when the reply's head has arrived or the reply has finished, whichever comes first.
class HeadAwaiter
{
public:
    explicit HeadAwaiter(QNetworkReply *reply)
        : m_reply(reply)
    {
    }
    bool await_ready() const { return hasHead(m_reply) || m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto resume = [this, handle] {
            QObject::disconnect(m_onHead);
            QObject::disconnect(m_onFinished);
            handle.resume();
        };
        m_onHead = QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply, resume);
        m_onFinished = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, resume);
    }
    void await_resume() const { }

private:
    QNetworkReply *m_reply;
    QMetaObject::Connection m_onHead;
    QMetaObject::Connection m_onFinished;
};

} // namespace

ScreenRequest::ScreenRequest(QByteArray method, QUrl url, Timeouts timeouts)
    : m_method(std::move(method))
    , m_url(std::move(url))
    , m_timeouts(timeouts)
{
}

ScreenRequest &ScreenRequest::header(const QByteArray &name, const QByteArray &value)
{
    m_headers.append({ name, value });
    return *this;
}

ScreenRequest &ScreenRequest::body(QByteArray bytes)
{
    m_body = std::move(bytes);
    return *this;
}

bool ScreenRequest::isSendable() const
{
    // The HTTP client would also read file:, data: and other addresses; the screen server speaks
    // HTTP only, so anything else is sent nowhere and counts as an answer without an HTTP status.
    const QString scheme = m_url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QNetworkReply *ScreenRequest::start(QNetworkAccessManager &manager) const
{
    QNetworkRequest request(m_url);
    for (const auto &[name, value] : m_headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // A fresh manager has no cache, so no answer ever comes from local data; asking for that
    // explicitly would make Qt add no-cache headers the server doesn't expect.
    request.setTransferTimeout(int(m_timeouts.idle.count()));
    if (m_body)
        return manager.sendCustomRequest(request, m_method, *m_body);
    return manager.sendCustomRequest(request, m_method);
}

QCoro::Task<ScreenAnswer> ScreenRequest::send(CancellationToken cancel) const
{
    if (!isSendable())
        co_return ScreenAnswer {};
    ManagerHandle manager(new QNetworkAccessManager);
    QNetworkReply *reply = start(*manager);

    auto reason = std::make_shared<AbortReason>();
    QTimer *limit = limitWholeRequest(reply, m_timeouts.whole);
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply, [reply, reason](qint64 received, qint64 total) {
            if (!reason->tooLarge && std::max(received, total) > maxAnswerBytes) {
                reason->tooLarge = true;
                reply->abort();
            }
        });

    co_await awaitFinished(reply, cancel);
    limit->stop();
    co_return readAnswer(reply, *reason, cancel.isCancelled(), true);
}

QCoro::Task<OpenedAnswer> ScreenRequest::open(CancellationToken cancel) const
{
    OpenedAnswer opened;
    if (!isSendable())
        co_return opened;
    opened.manager.reset(new QNetworkAccessManager);
    QNetworkReply *reply = start(*opened.manager);

    limitWholeRequest(reply, m_timeouts.whole);

    {
        const std::stop_callback abortOnCancel(cancel.stopToken(),
            [reply] { QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection); });
        if (cancel.isCancelled())
            reply->abort();
        while (!hasHead(reply) && !reply->isFinished())
            co_await HeadAwaiter(reply);
    }

    opened.head = readAnswer(reply, AbortReason {}, cancel.isCancelled(), false);
    if (opened.head.kind == ScreenAnswer::Kind::Http)
        opened.reply = reply;
    co_return opened;
}

} // namespace vorn
