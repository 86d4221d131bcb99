#pragma once

#include "TestScreenServer.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace vorn::bench {

// What a player was sent and how it answered. A command counts as answered when it is
// acknowledged as done; a look, also when its picture came.
struct SoakTally
{
    int drawingsSent = 0;
    int drawingsDone = 0;
    int looksSent = 0;
    int looksDone = 0;
    // Pictures uploaded for looks that read as JPEG of the screen's size.
    int pictures = 0;
    // "live.start", "live.end" and chimes.
    int othersSent = 0;
    int othersDone = 0;
    int failed = 0;
    int sessions = 0;
    int deckCalls = 0;
    int deckChanges = 0;
    int streamsOpened = 0;
};

// A screen server double on 127.0.0.1 that plays one player what a screen server does: an
// assigned native deck of cards (one with a time chart and a picture) that changes every five
// minutes, and on the command event stream live sessions of drawings never seen before, ten a
// second, with a "live.look" every tenth drawing, and a chime every ten seconds (so the player's list of
// received commands is full from the first twenty minutes on). A session lasts
// 90 s; 10 s of cards come between two. Every session also stands in the deck's live part, so a
// deck call continues it; the server moves a session's start and end in the deck only where no
// answer of the player can cross it. The stream is ended every ten minutes between sessions, and
// the player opens it again. Tallies every acknowledgement and picture.
//
// Runs on the main thread: tick() every 100 ms plays the next step.
class LiveSessionServer
{
public:
    // The preset's screen, which a look's picture has.
    LiveSessionServer(int screenWidth, int screenHeight);

    QUrl baseUrl() const { return m_server.baseUrl(); }

    // Plays the next tenth of a second.
    void tick();
    // Starts no more sessions or chimes; ends the session on show.
    void stopSending();
    // Every command sent has been answered or failed.
    bool allAnswered() const;
    const SoakTally &tally() const { return m_tally; }
    // The first few failures, as "id: message".
    const QStringList &failures() const { return m_failures; }

private:
    enum class Phase {
        Between, // cards on show
        Starting, // the deck holds the new session; live.start follows once no older deck can come
        Live,
        Ending, // the last drawing sent, waiting for the session's answers
    };

    void takeRequests();
    void takeAck(const QByteArray &body);
    void takePicture(const QByteArray &body);
    bool streamOpen() const;
    void renewStream();
    void send(const QString &id, const char *module, const char *action, const QJsonObject &args = {});
    void setDeck();
    void startSession();
    void endSession();
    void playDrawing();

    TestScreenServer m_server;
    int m_screenWidth;
    int m_screenHeight;
    std::shared_ptr<TestEventStream> m_stream;
    QElapsedTimer m_streamAge;
    QElapsedTimer m_clock;
    qint64 m_phaseSince = 0;
    qint64 m_lastChime = 0;
    qint64 m_lastDeckChange = 0;
    Phase m_phase = Phase::Between;
    bool m_stopping = false;
    int m_deckVersion = 1;
    int m_sessionEnd = 0;
    // The session in the deck's live part, if any.
    std::optional<QString> m_session;
    // Ids sent and not yet answered.
    QSet<QString> m_waiting;
    // Looks whose picture has not come yet.
    QSet<QString> m_looksWithoutPicture;
    SoakTally m_tally;
    QStringList m_failures;
};

} // namespace vorn::bench
