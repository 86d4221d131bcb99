/*
 * Checks how category values are labelled, ordered and turned into keys, using a small definition
 * model with two kinds, a choice field and a Boolean field. A value may be missing (std::nullopt),
 * which is kept apart from JSON null. Labels and order depend on what the model declares, while
 * keys depend on the value alone.
 */
#include "engine/CategoryOrder.h"

#include "DefinitionBuilders.h"
#include "JSONTestSupport.h"
#include "definitions/DefModel.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::option;
using vorn::test::parsed;
using namespace Qt::StringLiterals;

namespace {

// Neither the options nor the kinds are declared in alphabetical order, so a test can tell
// declared order from sorted order. Kinds sit under the records and not on the board, yet are
// looked up by the field name "kind".
DefModel model()
{
    DefField level;
    level.key = u"level"_s;
    level.type = DefFieldType::Choice;
    level.options = std::vector<DefOption> { option(u"low"_s, u"Low"_s), option(u"mid"_s, u"Middle"_s),
        option(u"high"_s, u"High"_s) };
    DefField open;
    open.key = u"open"_s;
    open.type = DefFieldType::Boolean;

    DefKind wine;
    wine.value = u"wine"_s;
    wine.title = u"Wine"_s;
    DefKind beer;
    beer.value = u"beer"_s;
    beer.title = u"Beer"_s;

    DefModel result;
    result.board = { level, open };
    result.records = DefRecords {};
    result.records->kinds = std::vector<DefKind> { wine, beer };
    return result;
}

CategoryValue text(const QString &value)
{
    return JSONValue(value);
}

} // namespace

TEST(CategoryOrderTest, LabelsFollowKindsOptionsAndBooleans)
{
    // Text that isn't declared, including "MID" in the wrong case, is its own label; anything that
    // isn't text becomes "None". A Boolean field is "Yes" for JSON true alone, so 1, the text
    // "true" and a missing value are all "No".
    struct Case
    {
        QString field;
        CategoryValue value;
        QString label;
    } cases[] = {
        { u"kind"_s, text(u"wine"_s), u"Wine"_s },
        { u"kind"_s, text(u"cider"_s), u"cider"_s },
        { u"kind"_s, JSONValue(3), u"None"_s },
        { u"kind"_s, std::nullopt, u"None"_s },
        { u"level"_s, text(u"mid"_s), u"Middle"_s },
        { u"level"_s, text(u"MID"_s), u"MID"_s },
        { u"level"_s, JSONValue(true), u"None"_s },
        { u"open"_s, JSONValue(true), u"Yes"_s },
        { u"open"_s, JSONValue(1), u"No"_s },
        { u"open"_s, text(u"true"_s), u"No"_s },
        { u"open"_s, std::nullopt, u"No"_s },
        { u"unknown"_s, text(u"free"_s), u"free"_s },
        { u"unknown"_s, JSONValue(2), u"None"_s },
        { u"unknown"_s, std::nullopt, u"None"_s },
    };
    for (const Case &c : cases)
        EXPECT_EQ(categoryLabel(model(), c.field, c.value), c.label)
            << c.field.toStdString() << " " << categoryKey(c.value).toStdString();
}

TEST(CategoryOrderTest, DeclaredValuesComeFirstThenFirstOccurrence)
{
    // "low" and "high" move to the front in option order, and "mid" isn't added because no value
    // has it. "other" and the missing value then keep the order they came in.
    EXPECT_EQ(categoryOrder(
                  model(), u"level"_s, { text(u"high"_s), text(u"other"_s), text(u"low"_s), std::nullopt }),
        (std::vector<CategoryValue> { text(u"low"_s), text(u"high"_s), text(u"other"_s), std::nullopt }));
    EXPECT_EQ(categoryOrder(
                  model(), u"kind"_s, { std::nullopt, text(u"cider"_s), text(u"beer"_s), text(u"wine"_s) }),
        (std::vector<CategoryValue> { text(u"wine"_s), text(u"beer"_s), std::nullopt, text(u"cider"_s) }));
    // Numbers are never declared, even when they read like an option.
    EXPECT_EQ(categoryOrder(model(), u"unknown"_s, { JSONValue(3), text(u"low"_s), JSONValue(1) }),
        (std::vector<CategoryValue> { JSONValue(3), text(u"low"_s), JSONValue(1) }));

    // Group a has "low", at index 0. Group b has "x", which isn't in the order, so it gets the
    // size, 2, and lands after the rest. A group without an entry counts as having no value, at
    // index 1.
    const std::vector<CategoryValue> order { text(u"low"_s), std::nullopt };
    const std::map<QString, CategoryValue> groups { { u"a"_s, text(u"low"_s) }, { u"b"_s, text(u"x"_s) } };
    EXPECT_EQ(categoryIndex(u"a"_s, order, groups), 0);
    EXPECT_EQ(categoryIndex(u"b"_s, order, groups), 2);
    EXPECT_EQ(categoryIndex(u"unrecorded"_s, order, groups), 1);
}

TEST(CategoryOrderTest, KeysAreEqualExactlyForEqualValues)
{
    // Chosen as near collisions: text against the number or literal it spells, nesting that
    // differs only in brackets, and text with quotes and backslashes that would clash if left
    // unescaped.
    const std::vector<CategoryValue> distinct {
        std::nullopt,
        text(u"~"_s),
        text(u""_s),
        text(u"1"_s),
        JSONValue(1),
        JSONValue(1.5),
        JSONValue(true),
        text(u"true"_s),
        JSONValue(),
        text(u"null"_s),
        parsed("[1,2]"),
        parsed("[[1],2]"),
        parsed("[1,[2]]"),
        parsed("[\"1,2\"]"),
        parsed("{\"a\":1}"),
        parsed("{\"a\":\"1\"}"),
        text(u"a\"b"_s),
        text(u"a\\\"b"_s),
        JSONValue(60),
        text(u"60.0"_s),
    };
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        for (std::size_t j = 0; j < distinct.size(); ++j) {
            if (i != j) {
                EXPECT_NE(categoryKey(distinct[i]), categoryKey(distinct[j])) << i << " " << j;
            }
        }
        // "~" is reserved for the missing value, so even the text "~" needs another key.
        if (distinct[i]) {
            EXPECT_NE(categoryKey(distinct[i]), u"~"_s);
        }
    }
    EXPECT_EQ(categoryKey(std::nullopt), u"~"_s);

    // Canonically equal texts, -0 and 0, and reordered members are equal values.
    EXPECT_EQ(categoryKey(text(u"caf\u00e9"_s)), categoryKey(text(u"cafe\u0301"_s)));
    EXPECT_EQ(categoryKey(JSONValue(-0.0)), categoryKey(JSONValue(0)));
    EXPECT_EQ(
        categoryKey(parsed(R"({"b": 1, "a": [true]})")), categoryKey(parsed(R"({"a": [true], "b": 1.0})")));
}

TEST(CategoryOrderTest, SecondsKeysKeepOneFractionDigit)
{
    // A whole number gets ".0", and negative zero loses its sign. Longer fractions aren't rounded:
    // .125 keeps its three digits. Ten-digit values must not turn to exponent form.
    EXPECT_EQ(secondsKey(60), u"60.0"_s);
    EXPECT_EQ(secondsKey(0), u"0.0"_s);
    EXPECT_EQ(secondsKey(-0.0), u"0.0"_s);
    EXPECT_EQ(secondsKey(0.5), u"0.5"_s);
    EXPECT_EQ(secondsKey(-3600), u"-3600.0"_s);
    EXPECT_EQ(secondsKey(1741582800), u"1741582800.0"_s);
    EXPECT_EQ(secondsKey(1741582800.125), u"1741582800.125"_s);
}
