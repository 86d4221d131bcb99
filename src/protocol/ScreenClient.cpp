/*
 * Builds requests from the base address and the preset, sends them and sorts the answers into
 * typed results or a ScreenClientFailure. The longest path is loadDeck(): simulated network,
 * pair() if no cookie is stored, requestDeck(), and after a 401 one round of removal, pairing and
 * retry. The calls share the cookie stored under cookieKey(): pair() writes it, requestDeck() and
 * loadDeck() remove it, and cookieHeader() reads it afresh for each request that carries it. A
 * transport failure is ruled out before status or body is used.
 */
#include "protocol/ScreenClient.h"

#include "protocol/CommandEventStream.h"
#include "protocol/DeviceCookieStore.h"
#include "protocol/ScreenRequest.h"

#include <algorithm>
#include <chrono>

namespace vorn {

namespace {

using namespace std::chrono_literals;

// Request limits: the whole request, and the longest time without any bytes moving.
constexpr ScreenRequest::Timeouts callTimeouts { 60s, 20s };
// Longer than for a call, because an event stream stays open and may be quiet between events.
constexpr ScreenRequest::Timeouts streamTimeouts { 3600s, 60s };

// Longer delays are slept as this long: converting a larger number of seconds to the clock's
// nanoseconds would overflow.
constexpr double longestDelaySeconds = 9.0e9;

// Used both to find the cookie in an answer and to write the Cookie header, so the two cannot
// drift apart.
const QByteArray cookiePrefix = QByteArrayLiteral("vorn_screen=");

// T occurs only in the result type, so callers must name it. A ScreenClientError may be passed as
// well; it converts to the failure.
template <typename T> Result<T, ScreenClientFailure> failure(ScreenClientFailure error)
{
    return Result<T, ScreenClientFailure>::failure(std::move(error));
}

// The device cookie an answer offers. Several Set-Cookie headers count as one value joined by
// ","; the cookie is the text after the first "vorn_screen=" (also inside a longer name) up to
// the next ";" or ",". Nothing is trimmed or decoded; an empty value is no cookie.
std::optional<QString> offeredCookie(const RawHeaders &headers)
{
    QByteArrayList values;
    for (const auto &[name, value] : headers) {
        // The HTTP client hands repeated Set-Cookie headers over as one, joined by line breaks,
        // which no header value can hold itself.
        if (name.compare("set-cookie", Qt::CaseInsensitive) == 0)
            values += value.split('\n');
    }
    // Example: "a=1; Path=/" and "vorn_screen=abc; Path=/" join to one text with the prefix at 12,
    // so the value starts at 24, ends before the ";" at 27 and reads "abc".
    const QByteArray joined = values.join(',');
    const qsizetype at = joined.indexOf(cookiePrefix);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + cookiePrefix.size();
    qsizetype end = start;
    // The "," matters for a cookie without attributes: in "vorn_screen=abc,b=2" the value would
    // otherwise run on into the next header.
    while (end < joined.size() && joined[end] != ';' && joined[end] != ',')
        ++end;
    // An empty first match settles it; a later match that has a value is not tried.
    if (end == start)
        return std::nullopt;
    return QString::fromUtf8(joined.sliced(start, end - start));
}

} // namespace

// The store and the clock are borrowed and must outlive the client and its running calls. Holding
// them as pointers keeps the client assignable.
ScreenClient::ScreenClient(QUrl base, QString presetID, DeviceCookieStore &cookies, Clock &clock)
    : m_base(std::move(base))
    , m_presetID(std::move(presetID))
    , m_cookies(&cookies)
    , m_clock(&clock)
{
}

QString ScreenClient::cookieKey() const
{
    const QString host = m_base.host(QUrl::FullyEncoded);
    return (host.isEmpty() ? QStringLiteral("local") : host) + u'/' + m_presetID;
}

QUrl ScreenClient::endpoint(const QString &path) const
{
    // Appended as further segments, so a base with a path of its own keeps it.
    QUrl url = m_base;
    // Read encoded and set in TolerantMode, so a "%2F" in the base path survives; the default
    // DecodedMode would turn its "%" into "%25". "/app" becomes "/app/screen/deck" and an empty
    // path "/screen/deck", so `path` must not begin with a slash. A query in the base address
    // stays on.
    QString basePath = url.path(QUrl::FullyEncoded);
    if (!basePath.endsWith(u'/'))
        basePath += u'/';
    url.setPath(basePath + path, QUrl::TolerantMode);
    return url;
}

QCoro::Task<std::optional<QByteArray>> ScreenClient::cookieHeader() const
{
    const std::optional<QString> cookie = co_await m_cookies->load(cookieKey());
    // No cookie is not an error here: actions, captures, acknowledgements and deck requests then
    // go out without a Cookie header.
    if (!cookie)
        co_return std::nullopt;
    co_return cookiePrefix + cookie->toUtf8();
}

ScreenRequest ScreenClient::deckRequest(
    const DevicePreset &preset, const std::optional<QByteArray> &cookie) const
{
    ScreenRequest request("GET", endpoint(QStringLiteral("screen/deck")), callTimeouts);
    request.header("User-Agent", preset.headerUserAgent().toUtf8());
    request.header("Vorn-Report", preset.report().toUtf8());
    if (cookie)
        request.header("Cookie", *cookie);
    return request;
}

ScreenRequest ScreenClient::postRequest(
    const QString &path, const JSONValue::Object &body, const std::optional<QByteArray> &cookie) const
{
    ScreenRequest request("POST", endpoint(path), callTimeouts);
    request.header("Content-Type", "application/json");
    if (cookie)
        request.header("Cookie", *cookie);
    // A body that cannot be written as JSON is left out; the request goes all the same.
    auto json = JSONValue(body).serialize();
    request.body(json.ok() ? std::move(json).value() : QByteArray());
    return request;
}

// The parameters are taken by value because a coroutine copies them into its frame; a reference
// could dangle once the caller moves on while this one is suspended.
QCoro::Task<Result<ScreenClient::Paired, ScreenClientFailure>> ScreenClient::pair(
    DevicePreset preset, CancellationToken cancel) const
{
    // No Cookie header is set, even when a cookie is stored.
    ScreenRequest request("GET", endpoint(QStringLiteral("screen")), callTimeouts);
    request.header("User-Agent", preset.headerUserAgent().toUtf8());
    const ScreenAnswer answer = co_await request.send(cancel);
    if (answer.kind == ScreenAnswer::Kind::TransportFailure)
        co_return failure<Paired>(ScreenClientFailure::transport(answer.failure));
    // The status is not looked at: a cookie offered with any status is taken.
    const std::optional<QString> cookie
        = answer.kind == ScreenAnswer::Kind::Http ? offeredCookie(answer.headers) : std::nullopt;
    // An answer that is not HTTP also ends here, as one that offered no cookie.
    if (!cookie)
        co_return failure<Paired>(ScreenClientError::noCookie());
    // Awaited before returning, since loadDeck() reads the cookie back from the store in its next
    // request.
    co_await m_cookies->save(cookieKey(), *cookie);
    co_return Paired {};
}

QCoro::Task<Result<ScreenClient::DeckAnswer, ScreenClientFailure>> ScreenClient::requestDeck(
    DevicePreset preset, CancellationToken cancel) const
{
    const std::optional<QByteArray> cookie = co_await cookieHeader();
    // The temporary request lives until this full expression ends, and so through the whole wait.
    // Splitting off the task of send() would destroy the request before the task is awaited.
    const ScreenAnswer answer = co_await deckRequest(preset, cookie).send(cancel);
    if (answer.kind == ScreenAnswer::Kind::TransportFailure)
        co_return failure<DeckAnswer>(ScreenClientFailure::transport(answer.failure));
    // Another status counts as a success without a deck, which is how loadDeck() gets to see a
    // 401.
    if (answer.kind == ScreenAnswer::Kind::NotHttp || answer.status != 200)
        co_return DeckAnswer { std::nullopt, answer.status, answer.body };
    auto deck = Deck::read(answer.body);
    if (!deck.ok())
        co_return failure<DeckAnswer>(ScreenClientFailure::decoding(deck.error()));
    // The deck is still returned, so the caller can show the revoked state; the next loadDeck()
    // finds no cookie and pairs.
    if (deck->state == QLatin1String("revoked"))
        co_await m_cookies->remove(cookieKey());
    co_return DeckAnswer { std::move(deck).value(), 200, answer.body };
}

QCoro::Task<Result<ScreenClient::LoadedDeck, ScreenClientFailure>> ScreenClient::loadDeck(
    DevicePreset preset, NetworkConditions network, CancellationToken cancel) const
{
    // Tested before the delay, so an offline device fails without sleeping first.
    if (network.offline)
        co_return failure<LoadedDeck>(ScreenClientError::offline());
    if (network.delay > 0) {
        // The cap gives 9.0e18 nanoseconds, just below the 64-bit maximum of about 9.22e18. A
        // delay of 0.25 becomes 250,000,000 nanoseconds; a NaN fails the test above and sleeps not
        // at all.
        const std::chrono::duration<double> seconds(std::min(network.delay, longestDelaySeconds));
        if (!co_await m_clock->sleep(std::chrono::duration_cast<std::chrono::nanoseconds>(seconds), cancel))
            co_return failure<LoadedDeck>(ScreenClientFailure::cancelled());
    }
    if (!co_await m_cookies->load(cookieKey())) {
        const auto paired = co_await pair(preset, cancel);
        if (!paired.ok())
            co_return failure<LoadedDeck>(paired.error());
    }

    // Taken after the delay and the first pairing, so neither counts towards `ms`; a second
    // pairing and retry after a 401 do.
    const QDateTime start = m_clock->wallNow();
    auto answer = co_await requestDeck(preset, cancel);
    if (!answer.ok())
        co_return failure<LoadedDeck>(answer.error());
    if (answer->status == 401) {
        // Removed before pairing, so that if pairing fails the refused cookie is gone and the next
        // load starts by pairing.
        co_await m_cookies->remove(cookieKey());
        const auto paired = co_await pair(preset, cancel);
        if (!paired.ok())
            co_return failure<LoadedDeck>(paired.error());
        answer = co_await requestDeck(preset, cancel);
        if (!answer.ok())
            co_return failure<LoadedDeck>(answer.error());
    }
    // Also reached by a second 401: there is no further retry, and it is reported as "HTTP 401."
    if (!answer->deck)
        co_return failure<LoadedDeck>(ScreenClientError::status(answer->status));
    const qint64 ms = start.msecsTo(m_clock->wallNow());
    // Taken out of the Result first, so that deck and body can be moved on without a copy.
    // Dereferencing the deck relies on the check above.
    DeckAnswer deck = std::move(answer).value();
    co_return LoadedDeck { std::move(*deck.deck), ms, std::move(deck.body) };
}

QCoro::Task<Result<ScreenClient::ActionAnswer, ScreenClientFailure>> ScreenClient::sendAction(
    JSONValue::Object body, CancellationToken cancel) const
{
    // Unlike loadDeck(), this neither pairs nor retries: a 401 goes back to the caller as the
    // answer.
    const std::optional<QByteArray> cookie = co_await cookieHeader();
    const ScreenAnswer answer
        = co_await postRequest(QStringLiteral("screen/action"), body, cookie).send(cancel);
    if (answer.kind == ScreenAnswer::Kind::TransportFailure)
        co_return failure<ActionAnswer>(ScreenClientFailure::transport(answer.failure));
    co_return ActionAnswer { answer.status, QString::fromUtf8(answer.body) };
}

QCoro::Task<Result<int, ScreenClientFailure>> ScreenClient::sendCapture(
    QString commandID, QByteArray image, CancellationToken cancel) const
{
    // JSON text cannot hold raw bytes, hence base64, which adds a third: 3,000,000 image bytes
    // become 4,000,000 characters. They are all ASCII, so fromLatin1 loses nothing.
    const JSONValue::Object body {
        { QStringLiteral("v"), JSONValue(1) },
        { QStringLiteral("command"), JSONValue(commandID) },
        { QStringLiteral("image"), JSONValue(QString::fromLatin1(image.toBase64())) },
    };
    const std::optional<QByteArray> cookie = co_await cookieHeader();
    const ScreenAnswer answer
        = co_await postRequest(QStringLiteral("screen/capture"), body, cookie).send(cancel);
    if (answer.kind == ScreenAnswer::Kind::TransportFailure)
        co_return failure<int>(ScreenClientFailure::transport(answer.failure));
    co_return answer.status;
}

QCoro::Task<Result<ScreenClient::Acknowledged, ScreenClientFailure>> ScreenClient::sendAck(
    QString commandID, CommandReply reply, CancellationToken cancel) const
{
    if (reply.isNone())
        co_return Acknowledged {};
    // The reply none has left above, so whatever is not done is sent as failed.
    JSONValue::Object body {
        { QStringLiteral("v"), JSONValue(1) },
        { QStringLiteral("type"), JSONValue(QStringLiteral("ack")) },
        { QStringLiteral("id"), JSONValue(commandID) },
        { QStringLiteral("status"),
            JSONValue(reply.isDone() ? QStringLiteral("done") : QStringLiteral("failed")) },
    };
    if (reply.isFailed())
        body.emplace(QStringLiteral("error"), JSONValue(reply.message()));
    const std::optional<QByteArray> cookie = co_await cookieHeader();
    const ScreenAnswer answer = co_await postRequest(QStringLiteral("screen/ack"), body, cookie).send(cancel);
    if (answer.kind == ScreenAnswer::Kind::TransportFailure)
        co_return failure<Acknowledged>(ScreenClientFailure::transport(answer.failure));
    co_return Acknowledged {};
}

QCoro::Task<Result<std::unique_ptr<CommandEventStream>, ScreenClientFailure>> ScreenClient::events(
    DevicePreset preset, CancellationToken cancel) const
{
    using Opened = std::unique_ptr<CommandEventStream>;
    // The stream never pairs: the deck call does that.
    const std::optional<QByteArray> cookie = co_await cookieHeader();
    if (!cookie)
        co_return failure<Opened>(ScreenClientError::noCookie());
    ScreenRequest request("GET", endpoint(QStringLiteral("screen/events")), streamTimeouts);
    request.header("Accept", "text/event-stream");
    request.header("User-Agent", preset.headerUserAgent().toUtf8());
    request.header("Cookie", *cookie);

    OpenedAnswer opened = co_await request.open(cancel);
    if (opened.head.kind == ScreenAnswer::Kind::TransportFailure)
        co_return failure<Opened>(ScreenClientFailure::transport(opened.head.failure));
    // An answer that is not HTTP carries status 0 and is refused here too.
    if (opened.head.status != 200)
        co_return failure<Opened>(ScreenClientError::status(opened.head.status));
    // release() passes the manager to the stream together with the reply; otherwise it would be
    // destroyed with `opened` on return. On the failure paths above it stays with `opened`.
    co_return std::make_unique<CommandEventStream>(opened.reply, opened.manager.release());
}

} // namespace vorn
