#include "protocol/JSONValue.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

JSONValue parsed(const char *text)
{
    auto result = JSONValue::parse(QByteArrayView(text));
    EXPECT_TRUE(result.ok()) << text;
    return result.ok() ? result.value() : JSONValue();
}

} // namespace

TEST(JSONValueTest, ReadsEachCaseWithoutConfusingBooleansAndNumbers)
{
    EXPECT_EQ(parsed("true").kind(), JSONValue::Kind::Bool);
    EXPECT_EQ(parsed("1").kind(), JSONValue::Kind::Number);
    EXPECT_EQ(parsed("\"1\"").kind(), JSONValue::Kind::String);
    EXPECT_EQ(parsed("null").kind(), JSONValue::Kind::Null);
    EXPECT_EQ(parsed("[1,2]").kind(), JSONValue::Kind::Array);
    EXPECT_EQ(parsed("{\"a\":1}").kind(), JSONValue::Kind::Object);
    EXPECT_FALSE(parsed("true") == parsed("1"));
    EXPECT_FALSE(parsed("1") == parsed("\"1\""));
}

TEST(JSONValueTest, RefusesUnreadableDocuments)
{
    const std::string deep = std::string(JSONValue::maxDepth + 1, '[') + std::string(JSONValue::maxDepth + 1, ']');
    const std::string deepest = std::string(JSONValue::maxDepth, '[') + std::string(JSONValue::maxDepth, ']');
    const std::string invalidUtf8 = "[\"\xff\"]";
    for (const std::string &text : { std::string("[1e999]"), std::string("{\"a\":[1,-1e400]}"), deep, invalidUtf8,
                                     std::string("[1,]"), std::string("") }) {
        EXPECT_FALSE(JSONValue::parse(QByteArrayView(text.data(), qsizetype(text.size()))).ok()) << text.substr(0, 40);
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
    EXPECT_EQ(parsed(written.value().constData()), value);
    EXPECT_EQ(parsed("[3]").serialize().value(), QByteArray("[3]"));
    EXPECT_FALSE(JSONValue(std::nan("")).serialize().ok());
}

TEST(JSONValueTest, LooksUpMembersTolerantly)
{
    const JSONValue value = parsed("{\"a\":{\"b\":[10,20]}}");
    EXPECT_EQ(value[QStringLiteral("a")][QStringLiteral("b")].at(1).number(), 20.0);
    EXPECT_TRUE(value[QStringLiteral("missing")][QStringLiteral("deeper")].isNull());
    EXPECT_TRUE(value.at(0).isNull());
    EXPECT_EQ(value.find(QStringLiteral("nope")), nullptr);
}
