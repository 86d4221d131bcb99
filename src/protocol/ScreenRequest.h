#pragma once

#include "protocol/CancellationToken.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class QNetworkReply;

namespace vorn {

using RawHeaders = QList<std::pair<QByteArray, QByteArray>>;

// What the screen client sees of the answer to one request.
struct ScreenAnswer
{
    enum class Kind {
        Http,
        // No HTTP status came back (an address that is not http or https is never sent).
        NotHttp,
        // The request failed on its way: no connection, a time-out, an abort, an answer too large.
        TransportFailure,
    };

    Kind kind = Kind::NotHttp;
    // The HTTP status code; 0 unless kind is Http.
    int status = 0;
    // The answer's headers in the order they came, repeated ones kept apart.
    RawHeaders headers;
    QByteArray body;
    // The transport's description of a TransportFailure.
    QString failure;
};

// Deletes through the event loop: a manager's replies may still be inside a signal emission.
struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};
using ManagerHandle = std::unique_ptr<QNetworkAccessManager, LaterDeleter>;

// An answer whose head has arrived and whose body is still coming, with the HTTP client that
// serves it. The client owns the reply.
struct OpenedAnswer
{
    ScreenAnswer head; // body empty
    ManagerHandle manager;
    QNetworkReply *reply = nullptr; // only while head.kind is Http
};

// One request of the screen server's API, sent through an HTTP client of its own that keeps no
// cookie jar, credential store or cache, neither attaches nor stores cookies, and never follows a
// redirect (a redirect would carry the device cookie to whatever host it names; a 3xx is just a
// status here).
class ScreenRequest
{
public:
    // Limits of one request: `whole` from sending to the end of the answer, `idle` without any
    // bytes moving.
    struct Timeouts
    {
        std::chrono::milliseconds whole;
        std::chrono::milliseconds idle;
    };

    // Answers above this size are refused: the whole answer is held in memory.
    static constexpr qint64 maxAnswerBytes = 32 * 1024 * 1024;

    ScreenRequest(QByteArray method, QUrl url, Timeouts timeouts);

    // Headers go out in the order they are added.
    ScreenRequest &header(const QByteArray &name, const QByteArray &value);
    ScreenRequest &body(QByteArray bytes);

    // Sends the request and reads the whole answer. Cancelling aborts the request in flight.
    QCoro::Task<ScreenAnswer> send(CancellationToken cancel) const;
    // Sends the request and waits only for the answer's head; for streamed answers, which are
    // then read from the reply. The whole-request limit keeps running for the life of the reply.
    QCoro::Task<OpenedAnswer> open(CancellationToken cancel) const;

private:
    bool isSendable() const;
    QNetworkReply *start(QNetworkAccessManager &manager) const;

    QByteArray m_method;
    QUrl m_url;
    Timeouts m_timeouts;
    RawHeaders m_headers;
    std::optional<QByteArray> m_body;
};

} // namespace vorn
