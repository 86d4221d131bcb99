/*
 * Answers HTTP requests from scripts that a test sets up, and keeps a record of what came in. The
 * test's thread fills routes through the public methods, while the library's pool threads run
 * serve(), which records the request, takes an answer from its route and then sends it, streams it
 * or blocks. Both sides meet in Impl, whose mutex guards the routes, the records and the stopping
 * flag. Blocking happens after that mutex is let go, or in a wait that lets go of it, so other
 * requests go on. The destructor wakes the blocked threads before it joins the listener.
 */
#include "TestScreenServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <httplib.h>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>

namespace vorn {

namespace {

// Carries no data: as an alternative of Answer it tells serve() to block until the server stops.
struct NeverAnswer
{
};

// The stream is shared with the test, which writes to it while a pool thread sends what it holds.
struct StreamAnswer
{
    std::shared_ptr<TestEventStream> stream;
    int status;
    HeaderList headers;
};

// Pairs the gate that the test opens with the answer to send once it is open.
struct HeldPlainAnswer
{
    std::shared_ptr<HeldAnswer> held;
    ScriptedAnswer answer;
};

using Answer = std::variant<ScriptedAnswer, StreamAnswer, NeverAnswer, HeldPlainAnswer>;
using RouteKey = std::pair<QByteArray, QByteArray>;

// A queued answer is used up by one request; the fallback stays and is copied for each request
// that finds the queue empty.
struct Route
{
    std::deque<Answer> queue;
    std::optional<ScriptedAnswer> fallback;
};

// The explicit length keeps zero bytes inside a body, where a plain C string would end at the
// first.
QByteArray toBytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string toStd(const QByteArray &bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// An SSLServer is made even when its certificate cannot be read, so the caller has to ask
// is_valid() before using it.
std::unique_ptr<httplib::Server> makeServer(TestScreenServer::Transport transport)
{
    if (transport == TestScreenServer::Transport::Plain)
        return std::make_unique<httplib::Server>();
    return std::make_unique<httplib::SSLServer>(
        VORN_TEST_TLS_DIR "/screens-test.crt", VORN_TEST_TLS_DIR "/screens-test.key");
}

} // namespace

class TestScreenServer::Impl
{
public:
    Impl(int fixedPort, const QByteArray &bindAddress, Transport transport);
    ~Impl();

    void serve(const httplib::Request &request, httplib::Response &response);
    Answer take(const QByteArray &method, const QByteArray &path);
    void answerPlain(const ScriptedAnswer &answer, httplib::Response &response);
    void answerStream(const StreamAnswer &answer, httplib::Response &response);
    void waitForStop();

    // Declared before the reference below, which is bound to the object it owns: members are
    // initialised in the order of declaration.
    const std::unique_ptr<httplib::Server> owned;
    httplib::Server &server;
    const Transport transport;
    QByteArray address;
    int port = 0;
    std::thread listener;

    // Guards the members below. Handlers take it on pool threads, the public methods on the test's
    // thread.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::map<RouteKey, Route> routes;
    QList<RecordedRequest> requests;
    // Weak, so that the list keeps no finished stream alive; the destructor passes over those
    // already gone.
    QList<std::weak_ptr<TestEventStream>> streams;
    QList<std::weak_ptr<HeldAnswer>> held;
};

// Handlers and limits are set before the listener thread starts, and the port is bound on the
// calling thread, so that baseUrl() is right as soon as the constructor returns. A bad certificate
// or a failed bind ends the program.
TestScreenServer::Impl::Impl(int fixedPort, const QByteArray &bindAddress, Transport served)
    : owned(makeServer(served))
    , server(*owned)
    , transport(served)
    , address(bindAddress)
{
    if (!server.is_valid())
        qFatal("TestScreenServer: cannot read the TLS certificate in %s", VORN_TEST_TLS_DIR);
    // Blocked answers (streams, never-answers) each hold a thread for as long as they last.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_keep_alive_max_count(1);
    // One handler serves all the methods registered below; the choice by method and path is made
    // in take(), not by the library's routing.
    const auto handler
        = [this](const httplib::Request &request, httplib::Response &response) { serve(request, response); };
    const char *anyPath = ".*";
    server.Get(anyPath, handler);
    server.Post(anyPath, handler);
    server.Put(anyPath, handler);
    server.Patch(anyPath, handler);
    server.Delete(anyPath, handler);
    server.Options(anyPath, handler);
    // Both ways of binding end in one check: 0 gives the port the system chose, 3001 gives 3001 if
    // it was free, and a failure gives -1, which is fatal below.
    port = fixedPort == 0 ? server.bind_to_any_port(address.toStdString())
                          : (server.bind_to_port(address.toStdString(), fixedPort) ? fixedPort : -1);
    if (port <= 0)
        qFatal("TestScreenServer: cannot bind to %s", address.constData());
    listener = std::thread([this] { server.listen_after_bind(); });
    // Connections wait in the backlog until the accept loop runs, but stopping before it runs
    // would race with its start.
    while (!server.is_running())
        std::this_thread::yield();
}

// The order matters: stopping the server and joining its listener waits for the pool threads, and
// those blocked in a stream, a held answer or waitForStop() would never end unless woken first.
TestScreenServer::Impl::~Impl()
{
    {
        // The flag changes under the mutex so that a thread about to wait in waitForStop() cannot
        // miss it. The locks of held answers are taken inside this one; serve() waits on a held
        // answer without this mutex, so the two cannot deadlock.
        const std::lock_guard lock(mutex);
        stopping = true;
        for (const auto &weak : std::as_const(streams)) {
            if (const auto stream = weak.lock())
                stream->stopServing();
        }
        for (const auto &weak : std::as_const(held)) {
            if (const auto answer = weak.lock())
                answer->stop();
        }
    }
    stopped.notify_all();
    server.stop();
    listener.join();
}

// Runs on a pool thread, several at a time for parallel connections.
void TestScreenServer::Impl::serve(const httplib::Request &request, httplib::Response &response)
{
    RecordedRequest record;
    record.method = toBytes(request.method);
    // The target has the query and the path has not: "/screen/deck?x=1" is recorded whole, while
    // its route below is looked up as "/screen/deck".
    record.path = toBytes(request.target.empty() ? request.path : request.target);
    for (const auto &[name, value] : request.headers) {
        // Added by the library itself, not sent by the client.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
            continue;
        record.headers.append({ toBytes(name), toBytes(value) });
    }
    record.body = toBytes(request.body);
    {
        // Recorded before an answer is chosen, so a test that has got its answer also finds the
        // request in the list.
        const std::lock_guard lock(mutex);
        requests.append(record);
    }

    const Answer answer = take(record.method, toBytes(request.path));
    if (const auto *plain = std::get_if<ScriptedAnswer>(&answer))
        answerPlain(*plain, response);
    else if (const auto *stream = std::get_if<StreamAnswer>(&answer))
        answerStream(*stream, response);
    else if (const auto *parked = std::get_if<HeldPlainAnswer>(&answer)) {
        // False means that the server stopped before the test released the answer, which is then
        // not filled in.
        if (parked->held->wait())
            answerPlain(parked->answer, response);
    } else
        waitForStop();
}

// Returns the answer by value, so that the caller can send it or block on it after the mutex is
// released. A route that was never scripted and one with an empty queue and no fallback give the
// same 404.
Answer TestScreenServer::Impl::take(const QByteArray &method, const QByteArray &path)
{
    const std::lock_guard lock(mutex);
    const auto found = routes.find({ method, path });
    if (found == routes.end())
        return ScriptedAnswer { 404, {}, "Not scripted" };
    Route &route = found->second;
    if (route.queue.empty())
        return route.fallback.value_or(ScriptedAnswer { 404, {}, "Not scripted" });
    Answer next = std::move(route.queue.front());
    route.queue.pop_front();
    return next;
}

void TestScreenServer::Impl::answerPlain(const ScriptedAnswer &answer, httplib::Response &response)
{
    response.status = answer.status;
    // Kept apart from the other headers because set_content() sets the type together with the
    // body; of several, the last one counts.
    std::optional<std::string> contentType;
    for (const auto &[name, value] : answer.headers) {
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = toStd(value);
        else
            response.set_header(toStd(name), toStd(value));
    }
    // A body without a type goes out as text/plain, such as "Not scripted". With neither body nor
    // type, as in a redirect, no content is set at all.
    if (contentType || !answer.body.isEmpty())
        response.set_content(toStd(answer.body), contentType.value_or("text/plain"));
}

void TestScreenServer::Impl::answerStream(const StreamAnswer &answer, httplib::Response &response)
{
    answer.stream->markOpened();
    response.status = answer.status;
    for (const auto &[name, value] : answer.headers)
        response.set_header(toStd(name), toStd(value));
    // The library calls this provider again and again after the handler has returned, when the
    // answer that serve() held is gone; hence the lambda's own copy of the shared pointer.
    response.set_chunked_content_provider(
        "text/event-stream", [stream = answer.stream](size_t, httplib::DataSink &sink) {
            TestEventStream::Step step = stream->nextStep([&sink] { return !sink.is_writable(); });
            for (const QByteArray &chunk : step.chunks) {
                // A failed write means the client has gone; the stream is told so, and false ends
                // the answer.
                if (!sink.write(chunk.constData(), size_t(chunk.size()))) {
                    stream->markClosedByClient();
                    return false;
                }
            }
            switch (step.end) {
            // Returning true without done() keeps the body open, and the library asks for the next
            // step.
            case TestEventStream::End::Open:
                return true;
            case TestEventStream::End::Finished:
                // Ends the chunked body properly, so the client sees a complete answer; the case
                // below breaks it off without the closing chunk.
                sink.done();
                return true;
            case TestEventStream::End::Dropped:
                return false;
            }
            return false;
        });
}

// Waiting lets go of the mutex, so other requests are still recorded and answered. If the server
// is already stopping, this returns at once.
void TestScreenServer::Impl::waitForStop()
{
    std::unique_lock lock(mutex);
    stopped.wait(lock, [this] { return stopping; });
}

// May come before the request does: the flag stays set, and a later wait() returns at once.
void HeldAnswer::release()
{
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
}

// A release wins over a stop: when both have happened, this returns true and the answer is sent.
bool HeldAnswer::wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_released || m_stopped; });
    return m_released;
}

void HeldAnswer::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

// An empty result also stands for a header sent with an empty value; hasHeader() tells the two
// apart.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.begin(), headers.end(),
        [&name](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

ScriptedAnswer ScriptedAnswer::redirect(int status, const QByteArray &location)
{
    return { status, { { "Location", location } }, {} };
}

TestScreenServer::TestScreenServer(int port, const QByteArray &address, Transport transport)
    : m_impl(std::make_unique<Impl>(port, address, transport))
{
}

TestScreenServer::~TestScreenServer() = default;

QUrl TestScreenServer::baseUrl() const
{
    const QString address = QString::fromLatin1(m_impl->address);
    // An IPv6 address needs brackets in a URL, or its colons would run into the one before the
    // port.
    const QString host
        = address.contains(QLatin1Char(':')) ? QLatin1Char('[') + address + QLatin1Char(']') : address;
    const QString scheme
        = m_impl->transport == Transport::Tls ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(QStringLiteral("%1://%2:%3/").arg(scheme, host).arg(m_impl->port));
}

bool TestScreenServer::hasIPv6Loopback()
{
    // Binding is enough to find out; the probe never listens.
    httplib::Server probe;
    return probe.bind_to_any_port("::1") > 0;
}

QUrl TestScreenServer::url(const QString &path) const
{
    return baseUrl().resolved(QUrl(path));
}

void TestScreenServer::enqueue(const QByteArray &method, const QByteArray &path, ScriptedAnswer answer)
{
    const std::lock_guard lock(m_impl->mutex);
    m_impl->routes[{ method, path }].queue.push_back(std::move(answer));
}

void TestScreenServer::setDefaultAnswer(
    const QByteArray &method, const QByteArray &path, ScriptedAnswer answer)
{
    const std::lock_guard lock(m_impl->mutex);
    m_impl->routes[{ method, path }].fallback = std::move(answer);
}

std::shared_ptr<TestEventStream> TestScreenServer::enqueueEventStream(
    const QByteArray &method, const QByteArray &path, int status, HeaderList headers)
{
    auto stream = std::make_shared<TestEventStream>();
    // Listing the stream and queueing it under one lock means the destructor finds it in the list
    // if a handler can take it.
    const std::lock_guard lock(m_impl->mutex);
    m_impl->streams.append(stream);
    m_impl->routes[{ method, path }].queue.push_back(StreamAnswer { stream, status, std::move(headers) });
    return stream;
}

void TestScreenServer::enqueueNeverAnswer(const QByteArray &method, const QByteArray &path)
{
    const std::lock_guard lock(m_impl->mutex);
    m_impl->routes[{ method, path }].queue.push_back(NeverAnswer {});
}

std::shared_ptr<HeldAnswer> TestScreenServer::enqueueHeld(
    const QByteArray &method, const QByteArray &path, ScriptedAnswer answer)
{
    auto held = std::make_shared<HeldAnswer>();
    const std::lock_guard lock(m_impl->mutex);
    m_impl->held.append(held);
    m_impl->routes[{ method, path }].queue.push_back(HeldPlainAnswer { held, std::move(answer) });
    return held;
}

QList<RecordedRequest> TestScreenServer::requests() const
{
    const std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

void TestScreenServer::forgetRequests()
{
    const std::lock_guard lock(m_impl->mutex);
    m_impl->requests.clear();
}

QList<RecordedRequest> TestScreenServer::takeRequests()
{
    const std::lock_guard lock(m_impl->mutex);
    return std::exchange(m_impl->requests, {});
}

QList<RecordedRequest> TestScreenServer::requests(const QByteArray &method, const QByteArray &path) const
{
    QList<RecordedRequest> found;
    // Goes through requests(), which locks and copies; locking here as well would deadlock, as the
    // mutex is not recursive.
    for (const RecordedRequest &request : requests()) {
        if (request.method == method && request.path == path)
            found.append(request);
    }
    return found;
}

int TestScreenServer::requestCount() const
{
    const std::lock_guard lock(m_impl->mutex);
    return int(m_impl->requests.size());
}

// Counts what is in the list now, so requests forgotten or taken earlier no longer add to it.
bool TestScreenServer::waitForRequestCount(int count, std::chrono::milliseconds timeout) const
{
    return waitUntil([this, count] { return requestCount() >= count; }, timeout);
}

bool TestScreenServer::waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    // Not QTest::qWaitFor, which sleeps 10 ms after each pass over the events: the web engine does
    // its work in many small steps through the event loop, and a page took 3 s to load where it
    // takes 50 ms in a running event loop. This waits for events instead; the timer wakes the wait
    // for conditions that other threads change, such as the requests the server records.
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    wake.start(std::chrono::milliseconds(5));
    // The condition is tested before the time, so one that already holds succeeds even with a
    // time-out of zero.
    while (!condition()) {
        if (waited.elapsed() >= timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // processEvents() leaves deferred deletions alone, so objects given to deleteLater() would
        // outlive the wait without this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

} // namespace vorn
