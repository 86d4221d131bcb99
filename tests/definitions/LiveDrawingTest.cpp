/*
 * Checks which texts LiveDrawing::fromJSON accepts and that it keeps the parsed "tree" and
 * "definition" unchanged.
 */
#include "definitions/LiveDrawing.h"

#include "DefinitionTestSupport.h"

using namespace vorn;
using vorn::testing::parsed;

// "tree" only has to be present, so null passes, while "definition" has to be an object whose
// "data" is an object too. Unknown members do no harm. A top-level array or an unclosed brace
// gives no drawing.
TEST(LiveDrawingTest, ReadsOnlyObjectsWithATreeAndAReadableDefinition)
{
    struct Case
    {
        const char *text;
        bool reads;
    };
    const Case cases[] = {
        { R"({"tree": {"type": "Text", "text": "Hi"}, "definition": {"data": {}}})", true },
        { R"({"tree": null, "definition": {"data": {}}, "extra": 1})", true },
        { R"({"definition": {"data": {}}})", false },
        { R"({"tree": {}})", false },
        { R"({"tree": {}, "definition": {"data": 1}})", false },
        { R"({"tree": {}, "definition": null})", false },
        { R"([{"tree": {}, "definition": {"data": {}}}])", false },
        { R"({"tree": {}, "definition": {"data": {}})", false },
        { "", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(LiveDrawing::fromJSON(QString::fromUtf8(c.text)).has_value(), c.reads) << c.text;
    EXPECT_FALSE(LiveDrawing::fromJSON(std::nullopt).has_value());
}

TEST(LiveDrawingTest, KeepsBothValuesAsTheyStand)
{
    const std::optional<LiveDrawing> drawing = LiveDrawing::fromJSON(
        QStringLiteral(R"({"tree": [1, "two"], "definition": {"data": {}, "title": 5, "x-extra": true}})"));
    ASSERT_TRUE(drawing.has_value());
    EXPECT_EQ(drawing->tree, parsed(R"([1, "two"])"));
    // The number as "title" and the unknown "x-extra" both survive, so the definition is held as
    // raw JSON and not rebuilt from what was understood.
    EXPECT_EQ(drawing->definition, parsed(R"({"data": {}, "title": 5, "x-extra": true})"));
    EXPECT_EQ(*drawing, (LiveDrawing { parsed(R"([1, "two"])"), drawing->definition }));
    EXPECT_NE(*drawing, (LiveDrawing { JSONValue(), drawing->definition }));
}
