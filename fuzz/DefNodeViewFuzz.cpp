#include "FuzzSupport.h"
#include "FuzzedNodeTree.h"
#include "board/Board.h"
#include "protocol/NativeDeck.h"
#include "renderer/Renderer.h"

#include <QGuiApplication>
#include <QNetworkProxy>
#include <QStandardPaths>
#include <QTimeZone>
#include <fuzzer/FuzzedDataProvider.h>

using namespace vorn;

namespace {

// A small board with a value of every kind on its first card and a few cards for the data views
// to query. No value is a web address: pictures come only from what the fuzzer writes.
constexpr char deckText[] = R"({
  "state": "assigned", "form": "native", "board": {"id": "sleep", "name": "Sleep"},
  "time_zone": "Europe/Berlin",
  "board_values": {"goal": 8, "motto": "Rest well"},
  "templates": {"default": {"preset": "card"}},
  "definition": {
    "id": "sleep", "title": "Sleep", "noun": "night", "accent": "teal",
    "theme": {"colors": {"brand": {"light": "#112233", "dark": "#445566"}}, "corners": "soft"},
    "data": {
      "board": {"type": "object", "properties": {"goal": {"type": "number", "x-unit": "h"},
        "motto": {"type": "string"}}},
      "notes": {"type": "object", "properties": {
        "title": {"type": "string"}, "hours": {"type": "number"},
        "minutes": {"type": "integer", "x-display": "duration"},
        "story": {"type": "string", "x-multiline": true},
        "status": {"type": "string", "oneOf": [{"const": "open", "title": "Open", "x-tone": "blue"}]},
        "day": {"type": "string", "format": "date"}, "photo": {"$ref": "vorn:image"},
        "tags": {"type": "array", "items": {"type": "string"}}}}
    },
    "views": {"card": {"type": "VStack", "children": [{"type": "Text", "text": "{{title}}"}]}}
  },
  "cards": [
    {"id": "monday", "seconds": 8, "template": "default", "values": {"title": "Monday", "hours": 7,
      "minutes": 5400, "story": "Slept **well**", "status": "open", "day": "2024-03-04",
      "photo": "monday.jpg", "tags": ["quiet", 3]}},
    {"id": "tuesday", "seconds": 6, "template": "default", "values": {"title": "Tuesday", "hours": 5}},
    {"id": "blank", "seconds": 5, "template": "default", "values": {}}
  ]
})";

const QSizeF pictureSize(320, 180);

const DeckRenderContext &rendered()
{
    static const DeckRenderContext context = [] {
        auto deck = NativeDeck::read(QByteArrayView(deckText));
        fuzz::require(deck.ok(), "the fixed deck reads");
        auto context
            = renderContext(deck.value(), QDateTime(QDate(2024, 3, 6), QTime(12, 0), QTimeZone::utc()));
        fuzz::require(context.has_value(), "the fixed deck has a render context");
        return *context;
    }();
    return context;
}

// An input whose first byte is 0 builds its tree from the bytes that follow; any other input is
// the tree's JSON text, as the seeds written by hand are.
std::optional<JSONValue> treeOf(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || data[0] != 0)
        return fuzz::document(data, size);
    FuzzedDataProvider bytes(data + 1, size - 1);
    JSONValue tree = fuzz::FuzzedNodeTree(bytes).node();
    // VORN_FUZZ_SHOW_TREE=1 prints a built tree, to turn a finding into a readable seed.
    if (qEnvironmentVariableIsSet("VORN_FUZZ_SHOW_TREE"))
        std::fprintf(stderr, "%s\n", tree.serialize().value().constData());
    return tree;
}

QImage drawn(const JSONValue &tree)
{
    const DefNodeView root { tree, rendered().rowAt(0), rendered().ctx, Appearance::Dark };
    return renderImage(root.body(), pictureSize);
}

} // namespace

// The font system keeps the fonts and patterns it loads for good, the first time a text needs
// them: not a leak of the input that first needed them.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" const char *__lsan_default_options()
{
    return "print_suppressions=0";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The shared picture cache goes to a throwaway place, and picture downloads to a proxy on a
    // closed local port: an address the fuzzer writes is never fetched from the network.
    QStandardPaths::setTestModeEnabled(true);
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<JSONValue> tree = treeOf(data, size);
    if (!tree)
        return 0;
    const QImage first = drawn(*tree);
    fuzz::require(first == drawn(*tree), "a tree draws the same twice");
    // Ends the loads the drawing started (they fail at the proxy) so that none pile up.
    QCoreApplication::processEvents();
    return 0;
}
