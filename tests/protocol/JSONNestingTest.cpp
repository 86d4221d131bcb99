#include "protocol/JSONNesting.h"

#include "protocol/JSONValue.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(JSONNestingTest, TellsWhenTheTextMayBeOneWholeValueWhereverItIsCut)
{
    struct Case
    {
        const char *text;
        bool mayBeWhole;
    };
    const Case cases[] = {
        { R"({"a":[1,{"b":2}]})", true }, { R"(  [1, 2] )", true },
        { R"({"a":"}"})", true }, // brackets in strings are text
        { R"({"a":"\"}"})", true }, // an escaped quote does not end the string
        { R"({"a":"\\"})", true }, // an escaped backslash does not escape the quote
        { R"({"a":1)", false }, { R"({"a":"}")", false }, { R"({"a":"\"})", false },
        { R"({}{})", false }, // a second value after the first
        { R"({} x)", false }, { R"(]{})", false }, // a bracket that never opened
        { R"("text")", false }, // no object or array
        { "", false }, { "\xEF\xBB\xBF{}", true }, // the reader skips a byte-order mark; so does the nesting
        { R"({"a":tru})", true }, // the nesting alone does not make it valid
    };
    for (const Case &c : cases) {
        const QByteArrayView text(c.text);
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            JSONNesting nesting;
            nesting.append(text.first(cut));
            nesting.append(text.sliced(cut));
            EXPECT_EQ(nesting.mayBeWhole(), c.mayBeWhole) << c.text << " cut at " << cut;
        }
        // Whatever parses as an object or array, the nesting must let through.
        const auto parsed = JSONValue::parse(text);
        if (parsed.ok() && (parsed.value().isObject() || parsed.value().isArray())) {
            EXPECT_TRUE(c.mayBeWhole) << c.text;
        }
    }
}

TEST(JSONNestingTest, StaysDoneOnceNoContinuationCanBeWholeAndStartsAgainWhenCleared)
{
    JSONNesting nesting;
    nesting.append("{}x");
    nesting.append("{}");
    EXPECT_FALSE(nesting.mayBeWhole());
    nesting.clear();
    nesting.append("{}");
    EXPECT_TRUE(nesting.mayBeWhole());
}

} // namespace
} // namespace vorn
