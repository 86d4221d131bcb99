#pragma once

#include "player/NativeScreenState.h"
#include "protocol/CancellationToken.h"
#include "protocol/CommandEnvelope.h"
#include "protocol/CommandReply.h"
#include "protocol/DevicePreset.h"
#include "protocol/ScreenClient.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn {

class PlayerModel;

// The native form's screen without its drawing: the deck poll loop, the command event-stream
// loop, the command tasks and the live sessions, and the view state they fill. The view draws
// `state()` and redraws on stateChanged(). Runs on the main thread; the model must outlive it.
class NativeScreen : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds unclaimedWait { 5 };
    static constexpr std::chrono::seconds claimedWait { 30 };
    static constexpr std::chrono::seconds streamRetryWait { 3 };

    NativeScreen(PlayerModel &model, DevicePreset preset, QObject *parent = nullptr);
    // Ends both loops at once; command tasks already running go on by themselves.
    ~NativeScreen() override;

    const NativeScreenState &state() const { return m_state; }
    const DevicePreset &preset() const { return m_preset; }
    void setPreset(const DevicePreset &preset);

    // Preset id, generation and server joined with "|": the loops run for one key at a time.
    QString pollKey() const;
    // Starts the loops (when the screen is first shown); a later change of the key restarts
    // them, and a newer key's loops never share anything with the old ones.
    void start();

    // One successful deck call, with the raw answer body.
    void takeDeck(const ScreenClient::LoadedDeck &call);
    // One failed deck call that our own cancellation did not cause.
    void deckFailed(const ScreenClientFailure &failure);

    // Runs the live commands itself; every other command goes to the model's reception.
    QCoro::Task<CommandReply> handle(CommandEnvelope command, QString via);
    // Starts, continues or ends the live session by a deck's live part.
    void applyLive(const std::optional<Deck::Live> &live);
    // Uploads a picture of the live canvas for the "live.look" command with this id.
    QCoro::Task<CommandReply> look(QString commandID);
    // A key pressed on the live view (a Qt::Key); false when it is not one of ours.
    bool keyPress(int key);
    // Whether keyPress() acts on this key.
    static bool takesLiveKey(int key);
    // Posts a key as live input while a session is on.
    void sendKey(const QString &name);
    // Ends the session on the screen and tells the server.
    void exitLive();
    // A command argument as a generic JSON value; none when it cannot be converted.
    static std::optional<JSONValue> jsonValue(const std::optional<ScreenValue> &value);

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<void> pollDecks(CancellationToken cancel);
    QCoro::Task<void> listen(ScreenClient client, CancellationToken cancel);
    // The body of one command task: handles the command, then acknowledges its reply.
    QCoro::Task<void> run(CommandEnvelope command, QString via, ScreenClient client);
    std::chrono::seconds waitAfterDeckCall() const;
    // Whether the stream may open once the device is paired.
    bool streamMayOpen() const;
    void setStreamOpen(bool open);
    void stop();
    void restartIfKeyChanged();

    CommandReply startLive(const CommandEnvelope &command);
    CommandReply endLive(const CommandEnvelope &command);
    CommandReply renderLive(const CommandEnvelope &command);
    void setLive(std::optional<Deck::Live> live, std::optional<LiveDrawing> drawing);
    void updateState(NativeScreenState state);

    PlayerModel &m_model;
    DevicePreset m_preset;
    NativeScreenState m_state;
    // The key the loops run for; empty before start().
    QString m_key;
    // Cancels the loops of the current key; replaced at every restart.
    std::unique_ptr<CancellationSource> m_loops;
    // The client of the current poll run, which the deck's command tasks also use.
    std::optional<ScreenClient> m_client;
    bool m_streamOpen = false;
};

} // namespace vorn
