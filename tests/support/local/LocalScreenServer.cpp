// A screen server on this machine for trying the player without a server of one's own: it plays
// a short scenario on 127.0.0.1:3001 and prints every request it gets. Started by `scripts/run
// --local`.

#include "TestScreenServer.h"
#include "engine/DefChart.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <memory>
#include <vector>

namespace vorn {

namespace {

// Fixed, unlike the ephemeral ports of the tests, so that a player can be pointed at it
// beforehand.
constexpr int port = 3001;

const QByteArray pairingDeck = R"({"state":"unclaimed","code":"K7QM2X","expires_at":"2099-01-01T00:00:00Z"})";

// A small family board: a week of runs on the first card, then one run on each of the others.
const QByteArray assignedDeck = QByteArray(R"({
  "state": "assigned", "form": "native", "module": "notes", "mode": "cards", "version": "1",
  "board": { "id": "b-local", "name": "Family Board" },
  "time_zone": "UTC",
  "canvas": { "width": 1280, "height": 720 },
  "board_values": { "goal": 40 },
  "definition": {
    "id": "b-local", "title": "Family Board", "noun": "run", "accent": "teal",
    "theme": { "corners": "soft" },
    "data": {
      "board": { "type": "object", "properties": { "goal": { "type": "number", "title": "Goal", "x-unit": "km" } } },
      "notes": { "type": "object", "properties": {
        "title": { "type": "string", "title": "Title" },
        "who": { "type": "string", "title": "Who" },
        "km": { "type": "number", "title": "Distance", "x-unit": "km" },
        "day": { "type": "string", "format": "date", "title": "Day" },
        "status": { "type": "string", "title": "Status", "oneOf": [
          { "const": "planned", "title": "Planned", "x-tone": "blue" },
          { "const": "done", "title": "Done", "x-done": true } ] } } }
    },
    "views": { "card": { "type": "VStack", "alignment": "leading", "spacing": 4, "children": [
      { "type": "Text", "text": "{{title}}", "font": "headline" },
      { "type": "Text", "text": "{{who}} \u00b7 {{km}}", "foreground": "secondary" } ] } }
  },
  "templates": {
    "week": { "type": "VStack", "alignment": "leading", "spacing": 16, "children": [
      { "type": "Text", "text": "This week", "font": "largeTitle" },
      { "type": "HStack", "spacing": 16, "children": [
        { "type": "Metric", "label": "Runs", "goal": 6,
          "query": { "transform": [ { "aggregate": [ { "op": "count" } ] } ] } },
        { "type": "Metric", "label": "Distance", "goal": "{{board.goal}}",
          "query": { "transform": [ { "aggregate": [ { "op": "sum", "field": "km" } ] } ] } } ] },
      { "type": "HStack", "alignment": "top", "spacing": 16, "children": [
        { "type": "Chart", "title": "Distance by day", ")") + chartDescriptionKey.toUtf8() + R"(": { "mark": "bar",
          "encoding": { "x": { "field": "day", "timeUnit": "yearmonthdate" },
                        "y": { "aggregate": "sum", "field": "km" }, "color": { "field": "who" } } } },
        { "type": "List", "sectionBy": "who" } ] } ] },
    "default": { "type": "VStack", "alignment": "leading", "spacing": 12, "children": [
      { "type": "Text", "text": "{{title}}", "font": "largeTitle" },
      { "type": "Text", "text": "{{who}} \u00b7 {{km}}", "font": "title2", "foreground": "secondary" },
      { "type": "Text", "text": "{{status}}", "font": "headline" } ] }
  },
  "cards": [
    { "id": "c1", "seconds": 20, "template": "week",
      "values": { "title": "Park loop", "who": "Ana", "km": 5.2, "day": "2026-12-14", "status": "done" } },
    { "id": "c2", "seconds": 12, "template": "default",
      "values": { "title": "River run", "who": "Ben", "km": 8.4, "day": "2026-12-15", "status": "done" } },
    { "id": "c3", "seconds": 12, "template": "default",
      "values": { "title": "Hill repeats", "who": "Ana", "km": 6, "day": "2026-12-16", "status": "planned" } }
  ]
})";

// Builds one server-sent event: a line naming the event, a data line of JSON, and the empty line
// that ends it, without which the client would go on waiting for more. The arguments are put into
// the JSON unescaped, so they must hold no quotes or backslashes.
QByteArray commandEvent(const char *id, const char *module, const char *action)
{
    return QByteArray("event: command\ndata: {\"v\":1,\"type\":\"command\",\"id\":\"") + id
        + "\",\"module\":\"" + module + "\",\"action\":\"" + action + "\",\"args\":{}}\n\n";
}

ScriptedAnswer json(const QByteArray &body)
{
    return { 200, { { "Content-Type", "application/json" } }, body };
}

// The scenario: two deck calls answer with a pairing code, the ones after with an assigned native
// board; the first command stream chimes and, a few seconds later, puts the screen to sleep.
// Later streams stay open and quiet.
class LocalScenario
{
public:
    // The server already listens once the initialiser is done; if the port is taken, the program
    // ends there.
    LocalScenario()
        : m_server(port)
    {
        // No body and no type: the answer is there for its cookie.
        m_server.setDefaultAnswer("GET", "/screen",
            { 200, { { "Set-Cookie", "vorn_screen=local-device; Path=/; HttpOnly" } }, {} });
        // Queued answers go before the default, so calls one and two get the pairing code, and
        // from the third on the assigned board is served.
        m_server.enqueue("GET", "/screen/deck", json(pairingDeck));
        m_server.enqueue("GET", "/screen/deck", json(pairingDeck));
        m_server.setDefaultAnswer("GET", "/screen/deck", json(assignedDeck));
        for (const QByteArray path : { "/screen/ack", "/screen/action", "/screen/capture" })
            m_server.setDefaultAnswer("POST", path, json("{}"));
        m_streams.push_back(m_server.enqueueEventStream("GET", "/screen/events"));

        // The connection ends with the timer, a member of this object, so the captured pointer is
        // not used after it.
        QObject::connect(&m_watch, &QTimer::timeout, [this] { watch(); });
        m_watch.start(100);
        m_out << "Local screen server on " << m_server.baseUrl().toString() << Qt::endl;
    }

private:
    // Polls on the main thread, because requests are recorded on the server's threads, which must
    // not touch the output or the list of streams.
    void watch()
    {
        const QList<RecordedRequest> requests = m_server.requests();
        // Prints what is new since the last pass: with 3 printed and 5 recorded, entries 3 and 4.
        // This relies on the record only growing; if requests were forgotten here, the mark would
        // have to go back too.
        for (qsizetype i = m_printed; i < requests.size(); ++i) {
            m_out << "  " << requests[i].method << ' ' << requests[i].path;
            if (!requests[i].body.isEmpty())
                m_out << ' ' << requests[i].body;
            m_out << Qt::endl;
        }
        m_printed = requests.size();

        // Whoever connects next finds a stream waiting.
        if (!m_streams.back()->isOpened())
            return;
        // One stream in the list means that the first has just been opened. The push below makes
        // it two, so these timers are set just once.
        if (m_streams.size() == 1) {
            // Both timers count from now, so the sleep comes six seconds after the chime. The
            // lambdas share ownership of the stream, which keeps it alive until they have run.
            QTimer::singleShot(2000,
                [stream = m_streams.front()] { stream->send(commandEvent("local-chime", "chime", "play")); });
            QTimer::singleShot(8000, [stream = m_streams.front()] {
                stream->send(commandEvent("local-sleep", "screen", "sleep"));
            });
        }
        m_streams.push_back(m_server.enqueueEventStream("GET", "/screen/events"));
    }

    // Declared first and so destroyed last: the timer that calls watch() is gone before the server
    // stops.
    TestScreenServer m_server;
    // In the order of connecting: the first gets the commands, and the last is the one still
    // waiting for a client.
    std::vector<std::shared_ptr<TestEventStream>> m_streams;
    QTimer m_watch;
    QTextStream m_out { stdout };
    // How many recorded requests have been printed, which is also the index of the next one to
    // print.
    qsizetype m_printed = 0;
};

} // namespace

} // namespace vorn

int main(int argc, char **argv)
{
    // Comes before the scenario, whose timers need the application's event loop.
    QCoreApplication application(argc, argv);
    vorn::LocalScenario scenario;
    // Nothing here quits the loop, so the server runs until the process is ended from outside.
    return application.exec();
}
