#pragma once

#include "protocol/CancellationToken.h"
#include "protocol/Clock.h"
#include "protocol/CommandEventStream.h"
#include "protocol/CommandReply.h"
#include "protocol/Deck.h"
#include "protocol/DevicePreset.h"
#include "protocol/JSONValue.h"
#include "protocol/NetworkConditions.h"
#include "protocol/Result.h"
#include "protocol/ScreenClientFailure.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn {

class DeviceCookieStore;
class ScreenRequest;

// The player's side of the screen server's HTTP protocol on the native form, as one preset of
// one server: pairing, the deck call under the simulated network, actions, pictures,
// acknowledgements and the command event stream. A small value made by each caller when needed;
// it keeps no state between calls except the device cookie in the cookie store, and sends every
// request through an HTTP client of its own. Every call runs on the main thread and keeps the
// client, the store and the clock referenced until it completes.
class ScreenClient
{
public:
    // A deck call's result: the deck, the milliseconds the request took and the answer's bytes,
    // which the caller reads once more as a native deck when the deck is assigned.
    struct LoadedDeck
    {
        Deck deck;
        qint64 ms = 0;
        QByteArray body;
    };

    // One deck request's outcome: a deck only for a 200 answer; status 0 when the answer was
    // not an HTTP answer.
    struct DeckAnswer
    {
        std::optional<Deck> deck;
        int status = 0;
        QByteArray body;
    };

    // An action's answer: status 0 when the answer was not an HTTP answer.
    struct ActionAnswer
    {
        int status = 0;
        QString text;
    };

    // A pairing that stored a cookie. (Not std::monostate: a task's promise would take that for
    // its own empty state.)
    struct Paired
    {
    };

    // An acknowledgement sent, or none needed.
    struct Acknowledged
    {
    };

    ScreenClient(QUrl base, QString presetID, DeviceCookieStore &cookies, Clock &clock = Clock::system());

    const QUrl &base() const { return m_base; }
    const QString &presetID() const { return m_presetID; }

    // The account key of this server's and preset's device cookie: the host as written in the
    // address, percent-encoded ("local" when there is none), "/" and the preset id. Scheme, port
    // and path play no part, so two servers on one host share a cookie per preset.
    QString cookieKey() const;

    // Asks the server for a device cookie and stores it.
    QCoro::Task<Result<Paired, ScreenClientFailure>> pair(
        DevicePreset preset, CancellationToken cancel = {}) const;
    // The deck, under the simulated network: pairs first when no cookie is stored, and pairs
    // again and retries once on a 401.
    QCoro::Task<Result<LoadedDeck, ScreenClientFailure>> loadDeck(
        DevicePreset preset, NetworkConditions network, CancellationToken cancel = {}) const;
    // One deck request. Fails only on the transport or a 200 answer that is no readable deck; a
    // "revoked" deck removes the stored cookie.
    QCoro::Task<Result<DeckAnswer, ScreenClientFailure>> requestDeck(
        DevicePreset preset, CancellationToken cancel = {}) const;
    // Posts `body` as a JSON object. Fails only when the request fails on its way; any answer,
    // whatever its status, is the action's answer.
    QCoro::Task<Result<ActionAnswer, ScreenClientFailure>> sendAction(
        JSONValue::Object body, CancellationToken cancel = {}) const;
    // Posts a picture taken for a command: the answer's status, 0 when it was not an HTTP
    // answer. Fails only when the request fails on its way.
    QCoro::Task<Result<int, ScreenClientFailure>> sendCapture(
        QString commandID, QByteArray image, CancellationToken cancel = {}) const;
    // Acknowledges a command's reply; sends nothing for the reply none. Fails only when the
    // request fails on its way: the answer is not looked at.
    QCoro::Task<Result<Acknowledged, ScreenClientFailure>> sendAck(
        QString commandID, CommandReply reply, CancellationToken cancel = {}) const;
    // Opens the command event stream once its answer's head has come. Never pairs: fails with
    // noCookie, without a request, while no cookie is stored.
    QCoro::Task<Result<std::unique_ptr<CommandEventStream>, ScreenClientFailure>> events(
        DevicePreset preset, CancellationToken cancel = {}) const;

private:
    QUrl endpoint(const QString &path) const;
    QCoro::Task<std::optional<QByteArray>> cookieHeader() const;
    ScreenRequest deckRequest(const DevicePreset &preset, const std::optional<QByteArray> &cookie) const;
    ScreenRequest postRequest(
        const QString &path, const JSONValue::Object &body, const std::optional<QByteArray> &cookie) const;

    QUrl m_base;
    QString m_presetID;
    DeviceCookieStore *m_cookies;
    Clock *m_clock;
};

} // namespace vorn
