#pragma once

#include "TestEventStream.h"

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace vorn {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request as the TestScreenServer received it.
struct RecordedRequest
{
    QByteArray method;
    QByteArray path; // with its query, as sent
    // Grouped by name, case-insensitively (the HTTP library keeps them in a multimap); repeated
    // headers keep the order in which they came.
    HeaderList headers;
    QByteArray body;

    // The first header of that name, matched without regard to case; empty when there is none.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

// A scripted answer that waits until the test lets it go, after the request has been recorded.
class HeldAnswer
{
public:
    // The server sends the answer now.
    void release();

private:
    friend class TestScreenServer;
    // Waits for release(); false when the server stops first.
    bool wait();
    void stop();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    bool m_stopped = false;
};

// A scripted answer. Headers go out grouped by name like the request headers, repeated ones
// (several Set-Cookie) in the order given; a "Content-Type" among them types the body.
struct ScriptedAnswer
{
    int status = 200;
    HeaderList headers;
    QByteArray body;

    static ScriptedAnswer redirect(int status, const QByteArray &location);
};

// A real HTTP server on 127.0.0.1 (or another address of this machine) at an ephemeral port,
// serving from threads of its own, for tests of the network code. Each method and path (without
// the query) has a queue of scripted answers; a request takes the next one, or the route's default
// answer when its queue is empty, or a 404 when the route has no default. Every request is
// recorded before it is answered.
// Connections serve one request each, so stopping never waits for an idle keep-alive.
class TestScreenServer
{
public:
    enum class Transport {
        Plain,
        // https, with a self-signed certificate for "screens.test", its subdomains and 127.0.0.1,
        // which a client must be told to accept.
        Tls,
    };

    // Port 0 takes an ephemeral port; another port is taken as given (for the local screen server).
    explicit TestScreenServer(
        int port = 0, const QByteArray &address = "127.0.0.1", Transport transport = Transport::Plain);
    ~TestScreenServer();
    TestScreenServer(const TestScreenServer &) = delete;
    TestScreenServer &operator=(const TestScreenServer &) = delete;

    // "http://127.0.0.1:<port>/", or "http://[::1]:<port>/" on the IPv6 loopback address; "https"
    // over TLS.
    QUrl baseUrl() const;
    // Whether this machine has the IPv6 loopback address "::1" to serve on.
    static bool hasIPv6Loopback();
    // baseUrl() with `path` (no leading slash) appended.
    QUrl url(const QString &path) const;

    void enqueue(const QByteArray &method, const QByteArray &path, ScriptedAnswer answer);
    void setDefaultAnswer(const QByteArray &method, const QByteArray &path, ScriptedAnswer answer);
    // A `text/event-stream` answer with a chunked body that the test writes through the returned
    // stream. Extra headers follow the Content-Type.
    std::shared_ptr<TestEventStream> enqueueEventStream(
        const QByteArray &method, const QByteArray &path, int status = 200, HeaderList headers = {});
    // The next request to this route gets no answer at all (not even a status line) until the
    // server stops; for time-out and cancellation tests.
    void enqueueNeverAnswer(const QByteArray &method, const QByteArray &path);
    // The next request to this route is recorded at once and gets `answer` only once the test
    // releases it, or no answer when the server stops first.
    std::shared_ptr<HeldAnswer> enqueueHeld(
        const QByteArray &method, const QByteArray &path, ScriptedAnswer answer);

    QList<RecordedRequest> requests() const;
    // Those of one method and path (with its query, as sent), in order.
    QList<RecordedRequest> requests(const QByteArray &method, const QByteArray &path) const;
    int requestCount() const;
    // Lets go of the requests recorded so far, for a server that answers for hours.
    void forgetRequests();
    // The requests recorded so far, which the server then lets go of: none is taken twice or
    // lost between two takes.
    QList<RecordedRequest> takeRequests();

    // Pump the Qt event loop until the condition holds; false when the time-out passed first.
    bool waitForRequestCount(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    static bool waitUntil(
        const std::function<bool()> &condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace vorn
