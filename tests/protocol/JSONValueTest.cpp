/*
 * Checks the JSON value type that documents are parsed into: what parsing accepts, how values
 * compare and hash, how they are written, and how members and integers are taken out. Parsing is
 * strict and refuses a whole document for one bad part, and only numbers too large for a double
 * can be let through on request. Lookups are lenient instead and answer with null. Most tests
 * build their values with parsed() from short literals.
 */
#include "protocol/JSONValue.h"

#include "JSONTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vorn;
using vorn::test::parsed;

TEST(JSONValueTest, ReadsEachCaseWithoutConfusingBooleansAndNumbers)
{
    EXPECT_EQ(parsed("true").kind(), JSONValue::Kind::Bool);
    EXPECT_EQ(parsed("1").kind(), JSONValue::Kind::Number);
    EXPECT_EQ(parsed("\"1\"").kind(), JSONValue::Kind::String);
    EXPECT_EQ(parsed("null").kind(), JSONValue::Kind::Null);
    EXPECT_EQ(parsed("[1,2]").kind(), JSONValue::Kind::Array);
    EXPECT_EQ(parsed("{\"a\":1}").kind(), JSONValue::Kind::Object);
    // True and 1 must stay apart in comparisons as well as in kind; a conversion to a number would
    // make them equal.
    EXPECT_FALSE(parsed("true") == parsed("1"));
    EXPECT_FALSE(parsed("1") == parsed("\"1\""));
}

TEST(JSONValueTest, RefusesUnreadableDocuments)
{
    // One level too many, while the text after it sits exactly at maxDepth and must parse. The
    // pair pins the limit from both sides.
    const std::string deep
        = std::string(JSONValue::maxDepth + 1, '[') + std::string(JSONValue::maxDepth + 1, ']');
    const std::string deepest = std::string(JSONValue::maxDepth, '[') + std::string(JSONValue::maxDepth, ']');
    // The byte 0xFF cannot occur in UTF-8.
    const std::string invalidUtf8 = "[\"\xff\"]";
    for (const std::string &text : { std::string("[1e999]"), std::string("{\"a\":[1,-1e400]}"), deep,
             invalidUtf8, std::string("[1,]"), std::string("") }) {
        // The length is passed explicitly, and the failure message is cut to 40 characters because
        // the nested text can be long.
        EXPECT_FALSE(JSONValue::parse(QByteArrayView(text.data(), qsizetype(text.size()))).ok())
            << text.substr(0, 40);
    }
    EXPECT_TRUE(JSONValue::parse(QByteArrayView(deepest.data(), qsizetype(deepest.size()))).ok());
}

TEST(JSONValueTest, EqualityAndHashAgree)
{
    struct Case
    {
        const char *a;
        const char *b;
        bool equal;
    };
    // Zero and minus zero have different bits, so hashing the raw double would break the first
    // pair. The order of members does not count but the order of items does, and composed and
    // decomposed letters are equal in keys as well as in texts.
    const Case cases[] = {
        { "0", "-0", true },
        { "{\"a\":1,\"b\":[true,null]}", "{\"b\":[true,null],\"a\":1}", true },
        { "[1,2]", "[2,1]", false },
        { "\"e\\u0301\"", "\"\\u00e9\"", true },
        { "{\"\\u00e9\":1}", "{\"e\\u0301\":1}", true },
        { "{\"a\":1}", "{\"a\":1,\"b\":2}", false },
        { "null", "null", true },
        { "1", "1.0", true },
    };
    for (const Case &c : cases) {
        const JSONValue a = parsed(c.a), b = parsed(c.b);
        EXPECT_EQ(a == b, c.equal) << c.a << " vs " << c.b;
        // Different values may share a hash, so only equal pairs are checked.
        if (c.equal) {
            EXPECT_EQ(a.hash(), b.hash()) << c.a << " vs " << c.b;
        }
    }
}

TEST(JSONValueTest, WritesCompactJsonThatReadsBack)
{
    const JSONValue value = parsed("{\"n\":[1,2.5,-0.125,1e300],\"t\":\"a\\\"b\\n\",\"f\":false,\"z\":null}");
    const auto written = value.serialize();
    ASSERT_TRUE(written.ok());
    // Compared after reading back, so the spelling of a number such as 1e300 is left open.
    EXPECT_EQ(parsed(written.value().constData()), value);
    EXPECT_EQ(parsed("[3]").serialize().value(), QByteArray("[3]"));
    // JSON has no way to write NaN, so serializing reports an error.
    EXPECT_FALSE(JSONValue(std::nan("")).serialize().ok());
}

TEST(JSONValueTest, LooksUpMembersTolerantly)
{
    const JSONValue value = parsed("{\"a\":{\"b\":[10,20]}}");
    EXPECT_EQ(value[QStringLiteral("a")][QStringLiteral("b")].at(1).number(), 20.0);
    // A missing key gives null, and looking into null gives null again, so a chain of lookups
    // needs no checks in between.
    EXPECT_TRUE(value[QStringLiteral("missing")][QStringLiteral("deeper")].isNull());
    EXPECT_TRUE(value.at(0).isNull());
    // Unlike the brackets, find() gives a null pointer for a missing member and so can tell it
    // from a member whose value is null.
    EXPECT_EQ(value.find(QStringLiteral("nope")), nullptr);
}

TEST(JSONValueTest, KeepsOverflowingNumbersAsInfinitiesOnlyWhenAsked)
{
    // The key and the first item hold number-like text inside quotes, one behind an escaped quote,
    // and must stay text. Then 1e400 becomes infinity and -1e999 minus infinity, 3.5e-400 is too
    // small and becomes 0, and 1e308 still fits.
    const char *text = "{\"k\\\"1e400\":[\"9e999\",1e400,2,-1e999,{\"x\":3.5e-400}],\"n\":1e308}";
    EXPECT_FALSE(JSONValue::parse(text).ok());
    const auto read = JSONValue::parse(text, JSONValue::Overflow::KeepInfinite);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const JSONValue &list = read.value()[QStringLiteral("k\"1e400")];
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(list,
        JSONValue(JSONValue::Array { JSONValue(QStringLiteral("9e999")), JSONValue(inf), JSONValue(2),
            JSONValue(-inf), JSONValue(JSONValue::Object { { QStringLiteral("x"), JSONValue(0.0) } }) }));
    EXPECT_EQ(read.value()[QStringLiteral("n")].number(), 1e308);
    // Tolerance covers overflow only: a malformed document stays unreadable, also where an
    // overflowing number is followed by characters that no number may hold.
    for (const char *malformed : { "[1e400,]", "[1e400-]", "[1e400.5]", "{\"a\":-1e400e1}" }) {
        EXPECT_FALSE(JSONValue::parse(malformed, JSONValue::Overflow::KeepInfinite).ok()) << malformed;
    }
}

TEST(JSONValueTest, IntegersAreWholeNumbersWithinSixtyFourBits)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The range is lopsided: -2^63 is the smallest 64-bit integer, but 2^63 is one past the
    // largest. Minus zero counts as 0. A text or a boolean is not converted, even when it looks
    // like a number.
    const struct
    {
        JSONValue value;
        std::optional<std::int64_t> integer;
    } cases[] = {
        { JSONValue(3.0), 3 },
        { JSONValue(-0.0), 0 },
        { JSONValue(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min() },
        { JSONValue(9223372036854775808.0), std::nullopt },
        { JSONValue(2.5), std::nullopt },
        { JSONValue(inf), std::nullopt },
        { JSONValue(std::nan("")), std::nullopt },
        { JSONValue(QStringLiteral("3")), std::nullopt },
        { JSONValue(true), std::nullopt },
    };
    // The case number comes from the element's address, so c has to be a reference into the table
    // and not a copy.
    for (const auto &c : cases)
        EXPECT_EQ(c.value.integer(), c.integer) << "case " << (&c - cases);
}
