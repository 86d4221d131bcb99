#pragma once

#include "BoardTestSupport.h"
#include "ViewTreeSupport.h"
#include "renderer/node/ShapeNode.h"
#include "renderer/node/TextNode.h"

#include <QFontDatabase>
#include <QLocale>

namespace vorn::test {

// The fixture of the data view tests: "log.json", a compact work log whose notes (the cards of
// a native deck) are the rows, with hours in "h", a duration, a team and a status whose option
// "done" marks a row done.
inline JSONValue logDefinition()
{
    return fixture(QStringLiteral("log.json"));
}

// A drawing of the log with one card per values object, in New York, labels in en_US.
inline std::shared_ptr<DefContext> logContext(
    const std::vector<JSONValue::Object> &cards, JSONValue::Object boardValues = {})
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    JSONValue::Array list;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        list.push_back(JSONValue::Object { { QStringLiteral("id"), JSONValue(QStringLiteral("c%1").arg(i)) },
            { QStringLiteral("seconds"), JSONValue(5) },
            { QStringLiteral("template"), JSONValue(QStringLiteral("t")) },
            { QStringLiteral("values"), JSONValue(cards[i]) } });
    }
    const JSONValue document(
        JSONValue::Object { { QStringLiteral("state"), JSONValue(QStringLiteral("assigned")) },
            { QStringLiteral("time_zone"), JSONValue(QStringLiteral("America/New_York")) },
            { QStringLiteral("definition"), logDefinition() },
            { QStringLiteral("board_values"), JSONValue(boardValues) },
            { QStringLiteral("templates"), JSONValue(JSONValue::Object {}) },
            { QStringLiteral("cards"), JSONValue(list) } });
    auto deck = NativeDeck::read(document);
    EXPECT_TRUE(deck.ok()) << (deck.ok() ? QString() : deck.error()).toStdString();
    std::optional<DeckRenderContext> rendered
        = renderContext(deck.ok() ? deck.value() : NativeDeck {}, boardTime());
    EXPECT_TRUE(rendered.has_value());
    auto ctx = std::make_shared<DefContext>(rendered ? *rendered->ctx : DefContext {});
    ctx->q.format = DefFormat(QStringLiteral("en_US"), ctx->q.format.timeZone);
    return ctx;
}

// The environment of every drawn test: DejaVu Sans, which the renderer tests ship, so that text
// metrics do not depend on the machine.
inline Environment pinnedLook(Appearance appearance = Appearance::Light)
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(VORN_TEST_DATA_DIR "/../../renderer/data/DejaVuSans.ttf"));
        EXPECT_GE(id, 0);
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    Environment env;
    env.appearance = appearance;
    env.fontFamilies.defaultFamily = family;
    return env;
}

// Lays the view out at `width` (and as high as it needs up to 20,000 points).
inline void layOut(const View &view, double width = 400, double height = 20000)
{
    layoutView(view, { width, height }, pinnedLook());
}

// The drawn lines of every text of a laid-out view, in paint order, each text's lines joined
// by a line break.
inline QStringList drawnTexts(const View &view)
{
    QStringList texts;
    for (TextNode *text : vorn::testing::nodesOf<TextNode>(view.node())) {
        const auto shaped = text->shapedInFrame();
        QStringList lines;
        for (int i = 0; shaped && i < shaped->lineCount(); ++i)
            lines << shaped->lineText(i);
        texts << lines.join(QLatin1Char('\n'));
    }
    return texts;
}

// The fill of every progress bar of a laid-out view as a fraction of its track. A bar is a track
// capsule with the fill capsule laid over it, both as high as the bar.
inline std::vector<double> barFractions(const View &view)
{
    std::vector<ShapeNode *> shapes;
    for (ShapeNode *shape : vorn::testing::nodesOf<ShapeNode>(view.node())) {
        if (shape->layout.frame.height() == ProgressBar::height)
            shapes.push_back(shape);
    }
    std::vector<double> fractions;
    for (std::size_t i = 0; i + 1 < shapes.size(); i += 2)
        fractions.push_back(shapes[i + 1]->layout.frame.width() / shapes[i]->layout.frame.width());
    return fractions;
}

} // namespace vorn::test
