#pragma once

#include "protocol/CancellationToken.h"
#include "protocol/CommandEnvelope.h"
#include "protocol/CommandEventReader.h"

#include <QObject>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkReply;

namespace vorn {

class SleepAwaiter;

// The commands of an open event stream, read from the body of its answer as it arrives.
//
// Made by ScreenClient::events from the reply to GET "screen/events" once its head has come
// with status 200 (the stream does not look at the status):
//
//     auto stream = std::make_unique<CommandEventStream>(reply, manager);
//
// It takes ownership of `reply` and, when given, of `manager`, the HTTP client that serves it
// (a reply dies with its manager); both are deleted through the event loop when the stream goes.
// Reading starts at once, also from what the reply already holds.
//
// The consumer takes commands one by one, with the note of each event dropped for its size in
// between, in the order the body gave them:
//
//     while (std::optional<CommandEventReader::Item> item = co_await stream->next(cancel)) {
//         if (!item->ok())
//             log(item->error().description());
//         ...
//     }
//     // none: the stream is over; error() says why, when it failed
//
// Commands read before the end are still handed out first; the buffer keeps every command until
// it is taken. The stream never reconnects. Stopping (cancelling next()'s token, calling stop() or
// destroying the stream) aborts the request; a next() still waiting then gives none.
class CommandEventStream
{
public:
    enum class State {
        Open,
        Ended, // the server ended the body
        Failed, // reading failed (transport error, time-out) or the consumer stopped
    };

    explicit CommandEventStream(QNetworkReply *reply, QNetworkAccessManager *manager = nullptr);
    ~CommandEventStream();
    CommandEventStream(const CommandEventStream &) = delete;
    CommandEventStream &operator=(const CommandEventStream &) = delete;

    // The next command or dropped event, waiting for it; none once the stream is over and every
    // one read has been taken, or when `cancel` is cancelled (which stops the stream). One call at
    // a time.
    QCoro::Task<std::optional<CommandEventReader::Item>> next(CancellationToken cancel = {});

    // Aborts the request; commands not yet taken are dropped.
    void stop();

    State state() const { return m_state; }
    // The transport's description of the failure ("The request timed out." for a passed time-out
    // of the request); none while open or after a normal end.
    const std::optional<QString> &error() const { return m_error; }

private:
    void readAvailable();
    QByteArray takeBody();
    void readFinished();
    void wakeConsumer();
    void releaseNetwork();

    QNetworkReply *m_reply;
    QNetworkAccessManager *m_manager;
    // Receives the reply's signals: no connection outlives the stream.
    QObject m_context;
    CommandEventReader m_reader;
    std::deque<CommandEventReader::Item> m_items;
    State m_state = State::Open;
    // The consumer stopped the stream, so the abort that ends it is no time-out.
    bool m_stopping = false;
    std::optional<QString> m_error;
    // The waiting next() call, if any.
    SleepAwaiter *m_consumer = nullptr;
    // Shared with a waiting next(): false once the stream is gone, so that it never touches it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace vorn
