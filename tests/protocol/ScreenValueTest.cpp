#include "protocol/ScreenValue.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vorn;

namespace {

ScreenValue parsed(const char *text)
{
    auto result = ScreenValue::parse(QByteArrayView(text));
    EXPECT_TRUE(result.ok()) << text;
    return result.ok() ? result.value() : ScreenValue();
}

} // namespace

TEST(ScreenValueTest, OverflowingNumbersReadAsNullWhereTheyStand)
{
    EXPECT_EQ(parsed("1e400").kind(), ScreenValue::Kind::Null);
    EXPECT_EQ(parsed("[1, -1e400, \"1e400\"]"),
        ScreenValue(ScreenValue::Array { 1, nullptr, QStringLiteral("1e400") }));
    EXPECT_EQ(parsed("{\"a\":{\"b\":[1e999]},\"c\":2}"),
        ScreenValue(ScreenValue::Object { { QStringLiteral("a"),
                                              ScreenValue(ScreenValue::Object { { QStringLiteral("b"),
                                                  ScreenValue(ScreenValue::Array { nullptr }) } }) },
            { QStringLiteral("c"), 2 } }));
    // Underflow is not overflow: it reads as zero.
    EXPECT_EQ(parsed("1e-400"), ScreenValue(0.0));
    // Only text that is not JSON fails.
    EXPECT_FALSE(ScreenValue::parse("[1e400,").ok());
    EXPECT_FALSE(ScreenValue::parse("").ok());
}

TEST(ScreenValueTest, InfinitiesInAJSONValueBecomeNull)
{
    const JSONValue json(
        JSONValue::Array { JSONValue(std::numeric_limits<double>::infinity()), JSONValue(3) });
    EXPECT_EQ(ScreenValue::fromJSON(json), ScreenValue(ScreenValue::Array { nullptr, 3 }));
}

TEST(ScreenValueTest, BooleansAndNumbersStayApart)
{
    EXPECT_EQ(parsed("true").kind(), ScreenValue::Kind::Bool);
    EXPECT_EQ(parsed("1").kind(), ScreenValue::Kind::Number);
    EXPECT_FALSE(parsed("true") == parsed("1"));
    EXPECT_FALSE(parsed("1") == parsed("\"1\""));
}

TEST(ScreenValueTest, Descriptions)
{
    const struct
    {
        const char *json;
        const char *text;
    } cases[] = {
        { "\"say \\\"hi\\\"\"", "\"say \"hi\"\"" }, // quotes inside stay unescaped
        { "\"\"", "\"\"" },
        { "2.0", "2" },
        { "-0", "0" },
        { "-12.0", "-12" },
        { "2.5", "2.5" },
        { "0.25", "0.25" },
        { "-0.5", "-0.5" },
        { "0.1", "0.1" },
        { "0.0001", "0.0001" },
        { "0.00001", "1e-05" },
        { "-0.000015", "-1.5e-05" },
        { "1e19", "1e+19" },
        { "9223372036854775807", "9.223372036854776e+18" }, // 2^63 as a double: beyond the range
        { "-9223372036854775808", "-9223372036854775808" },
        { "123456789.125", "123456789.125" },
        { "1e15", "1000000000000000" },
        { "true", "true" },
        { "false", "false" },
        { "null", "null" },
        { "[]", "[0 items]" },
        { "[[1,2]]", "[1 items]" },
        { "{\"a\":1,\"b\":2,\"c\":3}", "{3 keys}" },
        { "{}", "{0 keys}" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(c.json).description(), QString::fromUtf8(c.text)) << c.json;
}

TEST(ScreenValueTest, EqualityAndHashAgree)
{
    const struct
    {
        const char *a;
        const char *b;
        bool equal;
    } cases[] = {
        { "0", "-0", true },
        { "{\"a\":1,\"b\":[true,null]}", "{\"b\":[true,null],\"a\":1}", true },
        { "[1,2]", "[2,1]", false },
        { "null", "null", true },
        { "null", "1e400", true },
        { "[]", "{}", false },
        { "\"e\\u0301\"", "\"\\u00e9\"", true },
    };
    for (const auto &c : cases) {
        const ScreenValue a = parsed(c.a), b = parsed(c.b);
        EXPECT_EQ(a == b, c.equal) << c.a << " vs " << c.b;
        if (c.equal) {
            EXPECT_EQ(a.hash(), b.hash()) << c.a << " vs " << c.b;
        }
    }
}

TEST(ScreenValueTest, WrittenFormReadsBackAsTheSameJSONValue)
{
    const char *text = "{\"s\":\"a\\\"b\",\"n\":[1,2.5,-0.125],\"t\":true,\"z\":null,\"o\":{\"k\":[]}}";
    const ScreenValue value = parsed(text);
    const auto written = value.serialize();
    ASSERT_TRUE(written.ok());
    const auto back = JSONValue::parse(written.value());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), JSONValue::parse(QByteArrayView(text)).value());
    EXPECT_EQ(value.toJSON(), back.value());
    EXPECT_FALSE(ScreenValue(std::numeric_limits<double>::infinity()).serialize().ok());
}
