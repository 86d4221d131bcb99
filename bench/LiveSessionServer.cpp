/*
 * Plays a screen server to one player as a state machine that tick() moves on. Each tick first
 * books the requests that came in, then looks after the event stream, the deck and the chimes, and
 * last takes one step of the current phase: Between, Starting, Live, Ending and back to Between.
 * send() puts each command's id in m_waiting and takeAck() takes it out, which is what Ending and
 * allAnswered() go by. The deck answer is a snapshot, so a change to the session or the deck
 * version has to be followed by setDeck().
 */
#include "LiveSessionServer.h"

#include "LiveDrawings.h"
#include "engine/DefChart.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>

namespace vorn::bench {

namespace {

// Counted in drawings, one a tick, and not in time: if ticks come late, the session lasts longer.
constexpr int drawingsPerSession = 900;
constexpr qint64 cardsBetweenSessionsMs = 10'000;
// A deck answer served before the deck took a session's start reaches the player well within
// this; live.start waits for it, so that no older deck ends the session it starts.
constexpr qint64 deckSettleMs = 2'000;
// How long the end of a session waits for the answers of its drawings.
constexpr qint64 answersWaitMs = 10'000;
constexpr qint64 chimeEveryMs = 10'000;
constexpr qint64 deckChangeEveryMs = 5 * 60'000;
// A least age, since tick() checks it only in Between: a stream that reaches it during a session
// stays until the cards after that session have had their time.
constexpr qint64 streamLifeMs = 10 * 60'000;
// Tied to deck(), which picks from three sets of four pictures, 0 to 11. A larger choice there
// needs more pictures here, or cards would name paths that have no answer.
constexpr int pictureCount = 12;

constexpr QJsonDocument::JsonFormat compact = QJsonDocument::Compact;

ScriptedAnswer json(const QJsonObject &object)
{
    return { 200, { { "Content-Type", "application/json" } }, QJsonDocument(object).toJson(compact) };
}

QByteArray png(int number)
{
    QImage image(640, 480, QImage::Format_RGB32);
    // The hues lie 30 degrees apart, from 0 for picture 0 to 330 for picture 11, so no two
    // pictures are alike.
    image.fill(QColor::fromHsv(number * 360 / pictureCount, 160, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Without a leading slash, because deck() resolves it against the base URL; the constructor adds
// the slash for the route.
QString picturePath(int number)
{
    return QStringLiteral("pictures/") + QString::number(number) + QStringLiteral(".png");
}

// A week of runs on a time chart, then one card per run with its picture; the deck's version
// changes every value, so each change draws new texts. Its pictures come round again every third
// version, so from the fourth on (fifteen minutes) the deck shows no picture it has not shown. A session in its live part has drawing
// `sessionNumber` of its own, beyond those of the stream.
QJsonObject deck(int version, const QUrl &base, const std::optional<QString> &session, int sessionNumber)
{
    const QJsonObject text { { QStringLiteral("type"), QStringLiteral("Text") } };
    // Copies the bare text node and fills in the copy, so the nodes made here share nothing but
    // their type.
    const auto textOf = [&text](const char *content, const char *font) {
        QJsonObject node = text;
        node.insert(QStringLiteral("text"), QString::fromUtf8(content));
        node.insert(QStringLiteral("font"), QString::fromUtf8(font));
        return node;
    };
    const QJsonObject chart { { QStringLiteral("type"), QStringLiteral("Chart") },
        { QStringLiteral("title"), QStringLiteral("Distance by day") },
        { chartDescriptionKey,
            QJsonObject { { QStringLiteral("mark"), QStringLiteral("bar") },
                { QStringLiteral("encoding"),
                    QJsonObject { { QStringLiteral("x"),
                                      QJsonObject { { QStringLiteral("field"), QStringLiteral("day") },
                                          { QStringLiteral("timeUnit"), QStringLiteral("yearmonthdate") } } },
                        { QStringLiteral("y"),
                            QJsonObject { { QStringLiteral("aggregate"), QStringLiteral("sum") },
                                { QStringLiteral("field"), QStringLiteral("km") } } },
                        { QStringLiteral("color"),
                            QJsonObject { { QStringLiteral("field"), QStringLiteral("who") } } } } } } } };
    const QJsonObject week { { QStringLiteral("type"), QStringLiteral("VStack") },
        { QStringLiteral("spacing"), 16 },
        { QStringLiteral("children"),
            QJsonArray { textOf("This week, edition {{edition}}", "largeTitle"), chart } } };
    const QJsonObject run { { QStringLiteral("type"), QStringLiteral("HStack") },
        { QStringLiteral("spacing"), 16 },
        { QStringLiteral("children"),
            QJsonArray { QJsonObject { { QStringLiteral("type"), QStringLiteral("Image") },
                             { QStringLiteral("source"), QStringLiteral("{{photo}}") },
                             { QStringLiteral("size"), QStringLiteral("large") } },
                QJsonObject { { QStringLiteral("type"), QStringLiteral("VStack") },
                    { QStringLiteral("alignment"), QStringLiteral("leading") },
                    { QStringLiteral("children"),
                        QJsonArray { textOf("{{title}}", "largeTitle"),
                            textOf("{{who}} \u00b7 {{km}} km", "title2") } } } } } };

    QJsonArray cards;
    const char *const people[] = { "Ana", "Ben", "Cleo" };
    for (int day = 0; day < 7; ++day) {
        // The version is part of the id, so no card of a new version has the id of an earlier one:
        // "2-0" follows "1-0".
        const QString id = QString::number(version) + u'-' + QString::number(day);
        // Version 1 on day 1 gives Cleo (2 % 3), 3 + 12 % 11 = 4 km, the date 2026-12-11 and
        // picture 1 * 4 + 1 = 5. Distances stay within 3 to 13 km, and days 4 to 6 use the
        // pictures of days 0 to 2 again.
        const QJsonObject values { { QStringLiteral("edition"), version },
            { QStringLiteral("title"), QString(QStringLiteral("Run ") + id) },
            { QStringLiteral("who"), QString::fromUtf8(people[(version + day) % 3]) },
            { QStringLiteral("km"), 3 + (version * 7 + day * 5) % 11 },
            { QStringLiteral("day"), QStringLiteral("2026-12-%1").arg(10 + day) },
            { QStringLiteral("photo"),
                base.resolved(QUrl(picturePath(version % 3 * 4 + day % 4))).toString() } };
        cards.append(QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("seconds"), 5 },
            { QStringLiteral("template"), day == 0 ? QStringLiteral("week") : QStringLiteral("run") },
            { QStringLiteral("values"), values } });
    }
    QJsonObject answer { { QStringLiteral("state"), QStringLiteral("assigned") },
        { QStringLiteral("form"), QStringLiteral("native") },
        { QStringLiteral("module"), QStringLiteral("notes") },
        { QStringLiteral("mode"), QStringLiteral("cards") },
        { QStringLiteral("version"), QString::number(version) },
        { QStringLiteral("board"),
            QJsonObject { { QStringLiteral("id"), QStringLiteral("runs") },
                { QStringLiteral("name"), QStringLiteral("Runs") } } },
        { QStringLiteral("time_zone"), QStringLiteral("UTC") },
        { QStringLiteral("definition"), liveDefinition() },
        { QStringLiteral("templates"),
            QJsonObject { { QStringLiteral("week"), week }, { QStringLiteral("run"), run } } },
        { QStringLiteral("cards"), cards } };
    // The drawing is numbered from a million up, far from the stream's numbers, which count from
    // 1, so its texts are new as well. "doc" holds the drawing as JSON text inside a string, not
    // as a nested object.
    if (session) {
        // The deck's own first drawing of the session, drawn when a deck starts it.
        const QJsonObject doc { { QStringLiteral("tree"), liveDrawing(1'000'000 + sessionNumber) },
            { QStringLiteral("definition"), liveDefinition() } };
        answer.insert(QStringLiteral("live"),
            QJsonObject { { QStringLiteral("session"), *session },
                { QStringLiteral("by"), QStringLiteral("Kitchen") }, { QStringLiteral("until"), QString() },
                { QStringLiteral("doc"), QString::fromUtf8(QJsonDocument(doc).toJson(compact)) } });
    }
    return answer;
}

} // namespace

LiveSessionServer::LiveSessionServer(int screenWidth, int screenHeight)
    : m_screenWidth(screenWidth)
    , m_screenHeight(screenHeight)
{
    m_server.setDefaultAnswer(
        "GET", "/screen", { 200, { { "Set-Cookie", "vorn_screen=soak; Path=/" } }, {} });
    for (const QByteArray path : { "/screen/ack", "/screen/action", "/screen/capture" })
        m_server.setDefaultAnswer("POST", path, json({}));
    for (int number = 0; number < pictureCount; ++number) {
        // An hour of caching outlasts the fifteen minutes after which a picture comes round again.
        m_server.setDefaultAnswer("GET", '/' + picturePath(number).toUtf8(),
            { 200, { { "Content-Type", "image/png" }, { "Cache-Control", "max-age=3600" } }, png(number) });
    }
    // The clock and the first stream must be there before the first tick(), which reads both
    // without checking. No session is set yet, so the first deck has no live part.
    m_clock.start();
    setDeck();
    renewStream();
}

bool LiveSessionServer::streamOpen() const
{
    return m_stream->isOpened() && !m_stream->isClosedByClient();
}

void LiveSessionServer::renewStream()
{
    // Whoever connects next finds this stream waiting.
    m_stream = m_server.enqueueEventStream("GET", "/screen/events");
    // An invalid age marks a stream that nobody has opened yet; tick() starts it once the player
    // connects.
    m_streamAge.invalidate();
}

void LiveSessionServer::send(
    const QString &id, const char *module, const char *action, const QJsonObject &args)
{
    const QJsonObject envelope { { QStringLiteral("v"), 1 },
        { QStringLiteral("type"), QStringLiteral("command") }, { QStringLiteral("id"), id },
        { QStringLiteral("module"), QString::fromUtf8(module) },
        { QStringLiteral("action"), QString::fromUtf8(action) }, { QStringLiteral("args"), args } };
    // Compact JSON has no line breaks, so one data line carries the whole envelope; the blank line
    // ends the event.
    m_stream->send("event: command\ndata: " + QJsonDocument(envelope).toJson(compact) + "\n\n");
    m_waiting.insert(id);
}

// Builds the answer from the values of this moment. Callers change m_deckVersion, m_session or
// m_tally.sessions first, or the player would still get the old deck.
void LiveSessionServer::setDeck()
{
    m_server.setDefaultAnswer(
        "GET", "/screen/deck", json(deck(m_deckVersion, m_server.baseUrl(), m_session, m_tally.sessions)));
}

void LiveSessionServer::tick()
{
    // Before the phase step, so that an acknowledgement already received can end the wait in
    // Ending in this same tick.
    takeRequests();
    const qint64 now = m_clock.elapsed();
    if (m_stream->isClosedByClient()) {
        // The player left the stream: what was sent into it is lost, and shows as unanswered.
        renewStream();
        // The stream is renewed first, so live.end is not written into the closed one. Ending is
        // left to its own time limit, as lost commands keep their ids in m_waiting.
        if (m_phase == Phase::Live || m_phase == Phase::Starting)
            endSession();
    }
    // Holds once per stream, on the first tick that finds it open, so each stream is counted once.
    if (streamOpen() && !m_streamAge.isValid()) {
        m_streamAge.start();
        ++m_tally.streamsOpened;
    }
    // Goes on in every phase, also after stopSending(). A change during a session keeps its live
    // part, since setDeck() passes m_session along.
    if (now - m_lastDeckChange >= deckChangeEveryMs) {
        m_lastDeckChange = now;
        ++m_deckVersion;
        ++m_tally.deckChanges;
        setDeck();
    }
    // m_lastChime moves only when a chime is sent, so one that fell due while the stream was
    // closed follows on the first tick with an open stream.
    if (!m_stopping && streamOpen() && now - m_lastChime >= chimeEveryMs) {
        m_lastChime = now;
        ++m_tally.othersSent;
        send(QStringLiteral("chime-") + QString::number(m_tally.othersSent), "chime", "play",
            { { QStringLiteral("sound"), QStringLiteral("Glass") } });
    }

    switch (m_phase) {
    case Phase::Between:
        // After stopSending() the phase stays here for good. When endSession() ran earlier in this
        // tick, m_phaseSince can be a little later than `now`; the difference is then negative and
        // still counts as too short.
        if (m_stopping || !streamOpen() || now - m_phaseSince < cardsBetweenSessionsMs)
            return;
        // The stream is ended here, where no session is on it. m_phaseSince stays as it is, so the
        // next session can begin as soon as the player has opened the new stream.
        if (m_streamAge.elapsed() >= streamLifeMs) {
            m_stream->finish();
            renewStream();
            return;
        }
        // Counted before the id and the deck are made, as both use the number.
        ++m_tally.sessions;
        m_session = QStringLiteral("session-") + QString::number(m_tally.sessions);
        setDeck();
        m_phase = Phase::Starting;
        m_phaseSince = now;
        return;
    case Phase::Starting:
        if (now - m_phaseSince >= deckSettleMs)
            startSession();
        return;
    case Phase::Live:
        // The tick that finds the session over sends no drawing; it only begins the wait for
        // answers.
        if (m_stopping || m_tally.drawingsSent >= m_sessionEnd) {
            m_phase = Phase::Ending;
            m_phaseSince = now;
            return;
        }
        playDrawing();
        return;
    case Phase::Ending:
        // Any unanswered id holds this up, a chime's too. One that never gets its answer stays in
        // m_waiting, so later sessions also wait the full ten seconds.
        if (!m_waiting.isEmpty() && now - m_phaseSince < answersWaitMs)
            return;
        endSession();
        return;
    }
}

void LiveSessionServer::startSession()
{
    ++m_tally.othersSent;
    send(QStringLiteral("start-") + QString::number(m_tally.sessions), "live", "start",
        { { QStringLiteral("session"), *m_session }, { QStringLiteral("by"), QStringLiteral("Kitchen") } });
    // drawingsSent runs on across sessions, so the end is a total: after a full first session of
    // 900, the second ends at 1,800.
    m_sessionEnd = m_tally.drawingsSent + drawingsPerSession;
    m_phase = Phase::Live;
    m_phaseSince = m_clock.elapsed();
}

void LiveSessionServer::endSession()
{
    // The deck first: a deck call from now on ends the session as well, and finds nothing left
    // to draw.
    const std::optional<QString> session = std::exchange(m_session, std::nullopt);
    setDeck();
    if (session && streamOpen()) {
        ++m_tally.othersSent;
        send(QStringLiteral("end-") + QString::number(m_tally.sessions), "live", "end",
            { { QStringLiteral("session"), *session } });
    }
    m_phase = Phase::Between;
    m_phaseSince = m_clock.elapsed();
}

void LiveSessionServer::playDrawing()
{
    const int n = ++m_tally.drawingsSent;
    send(QStringLiteral("render-") + QString::number(n), "live", "render",
        { { QStringLiteral("tree"), liveDrawing(n) }, { QStringLiteral("definition"), liveDefinition() } });
    // Drawings 10, 20, 30 and so on are followed by a look, which makes 90 in a full session.
    if (n % 10 != 0)
        return;
    const QString look = QStringLiteral("look-") + QString::number(++m_tally.looksSent);
    send(look, "live", "look");
    // A look is now in two sets: its acknowledgement clears m_waiting and its picture clears this
    // one, in whichever order they arrive.
    m_looksWithoutPicture.insert(look);
}

void LiveSessionServer::stopSending()
{
    // Only sets a flag. tick() has to go on being called, or a running session never gets through
    // Ending.
    m_stopping = true;
}

bool LiveSessionServer::allAnswered() const
{
    // Starting counts too, because its session so far stands only in the deck and has sent no
    // command.
    return m_waiting.isEmpty() && (m_phase == Phase::Between || m_phase == Phase::Starting);
}

void LiveSessionServer::takeRequests()
{
    for (const RecordedRequest &request : m_server.takeRequests()) {
        // Matched by its beginning, so a deck call with a query counts as well; the two POST paths
        // must match exactly.
        if (request.method == "GET" && request.path.startsWith("/screen/deck"))
            ++m_tally.deckCalls;
        else if (request.method == "POST" && request.path == "/screen/ack")
            takeAck(request.body);
        else if (request.method == "POST" && request.path == "/screen/capture")
            takePicture(request.body);
    }
}

void LiveSessionServer::takeAck(const QByteArray &body)
{
    const QJsonObject ack = QJsonDocument::fromJson(body).object();
    const QString id = ack.value(QStringLiteral("id")).toString();
    // Ignores ids that are unknown or already answered, so a repeated acknowledgement is counted
    // once. A body that is not JSON gives an empty id and ends here too.
    if (!m_waiting.remove(id))
        return;
    // A missing status counts as a failure. The list stops at ten messages while m_tally.failed
    // goes on counting.
    if (ack.value(QStringLiteral("status")).toString() != QLatin1String("done")) {
        ++m_tally.failed;
        if (m_failures.size() < 10)
            m_failures.append(id + QStringLiteral(": ") + ack.value(QStringLiteral("error")).toString());
        return;
    }
    if (id.startsWith(QLatin1String("render-")))
        ++m_tally.drawingsDone;
    else if (id.startsWith(QLatin1String("look-")))
        ++m_tally.looksDone;
    else
        ++m_tally.othersDone;
}

void LiveSessionServer::takePicture(const QByteArray &body)
{
    const QJsonObject capture = QJsonDocument::fromJson(body).object();
    // The look is struck off before its picture is checked, so a second upload for it is ignored,
    // even if the first had the wrong size.
    if (!m_looksWithoutPicture.remove(capture.value(QStringLiteral("command")).toString()))
        return;
    QByteArray jpeg = QByteArray::fromBase64(capture.value(QStringLiteral("image")).toString().toLatin1());
    QBuffer buffer(&jpeg);
    QImageReader reader(&buffer, "jpeg");
    // An unreadable image has an invalid size, which does not match the screen's, so it is not
    // counted.
    if (reader.size() == QSize(m_screenWidth, m_screenHeight))
        ++m_tally.pictures;
}

} // namespace vorn::bench
