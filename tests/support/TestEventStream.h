#pragma once

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace vorn {

// The body of one scripted `text/event-stream` answer of the TestScreenServer. The test writes
// into it from the main thread while a server thread sends it, chunk by chunk, to the client.
// Whatever is sent before the request arrives waits until it does.
class TestEventStream
{
public:
    // Sends `bytes` as one chunk of the body, untouched (no line break is added).
    void send(const QByteArray &bytes);
    // Sends `line` followed by a line feed.
    void sendLine(const QByteArray &line) { send(QByteArray(line).append('\n')); }
    // Ends the body normally, after everything sent before.
    void finish();
    // Closes the connection without ending the body, after everything sent before. Send the first
    // bytes only once the client has the answer's head: when the head and body bytes arrive
    // together and the connection is closed later, Qt 6.4 sometimes sends the request once more,
    // silently, instead of reporting the closed connection.
    void drop();

    // Pump the Qt event loop until a request has taken this answer, or until the client has closed
    // the connection (noticed within a few milliseconds, also while nothing is being sent).
    bool waitUntilOpened(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitUntilClosedByClient(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool isOpened() const;
    bool isClosedByClient() const;

private:
    friend class TestScreenServer;
    enum class End { Open, Finished, Dropped };
    struct Step
    {
        std::deque<QByteArray> chunks;
        End end = End::Open;
    };

    // Server side: blocks until there is something to send, the body ends, the server stops or
    // `clientGone` says the client left (then returns an empty Dropped step).
    template <typename ClientGone> Step nextStep(ClientGone clientGone);
    void markOpened();
    void markClosedByClient();
    void stopServing();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_pending;
    End m_end = End::Open;
    bool m_opened = false;
    bool m_clientClosed = false;
    bool m_serverStopping = false;
};

template <typename ClientGone> TestEventStream::Step TestEventStream::nextStep(ClientGone clientGone)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_pending.empty() || m_end != End::Open) {
            Step step { std::move(m_pending), m_end };
            m_pending.clear();
            return step;
        }
        if (m_serverStopping)
            return { {}, End::Dropped };
        if (clientGone()) {
            m_clientClosed = true;
            return { {}, End::Dropped };
        }
        m_changed.wait_for(lock, std::chrono::milliseconds(10));
    }
}

} // namespace vorn
