#include "protocol/CommandEnvelope.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

Result<CommandEnvelope, QString> read(const std::string &json)
{
    return CommandEnvelope::parse(QByteArrayView(json.data(), qsizetype(json.size())));
}

// An envelope with the given members after "v".
std::string envelope(const std::string &rest)
{
    return "{\"v\":1,\"type\":\"command\",\"id\":\"c1\",\"module\":\"chime\",\"action\":\"play\"" + rest
        + "}";
}

CommandEnvelope withArgs(CommandEnvelope::Args args)
{
    CommandEnvelope command;
    command.v = 1;
    command.type = QStringLiteral("command");
    command.id = QStringLiteral("c1");
    command.module = QStringLiteral("chime");
    command.action = QStringLiteral("play");
    command.args = std::move(args);
    return command;
}

} // namespace

TEST(CommandEnvelopeTest, ReadsEveryField)
{
    const auto command = read(
        envelope(",\"args\":{\"sound\":\"ding\",\"volume\":0.5},\"expires_at\":\"2024-03-07T10:00:00Z\","
                 "\"extra\":[1]"));
    ASSERT_TRUE(command.ok()) << command.error().toStdString();
    EXPECT_EQ(command->v, 1);
    EXPECT_EQ(command->type, QStringLiteral("command"));
    EXPECT_EQ(command->id, QStringLiteral("c1"));
    EXPECT_EQ(command->name(), QStringLiteral("chime.play"));
    EXPECT_EQ(command->args.at(QStringLiteral("sound")).string(), QStringLiteral("ding"));
    EXPECT_EQ(command->args.at(QStringLiteral("volume")).number(), 0.5);
    EXPECT_EQ(command->expiresAt, QStringLiteral("2024-03-07T10:00:00Z"));
}

TEST(CommandEnvelopeTest, AcceptsAndRefusesDocuments)
{
    const struct
    {
        std::string json;
        bool reads;
    } cases[] = {
        { envelope(",\"args\":{}"), true },
        { envelope(",\"args\":{},\"expires_at\":null"), true },
        { envelope(",\"args\":{\"n\":1e400}"), true },
        { "{\"v\":-3.0,\"type\":\"t\",\"id\":\"i\",\"module\":\"m\",\"action\":\"a\",\"args\":{}}", true },
        { envelope(""), false }, // no args
        { envelope(",\"args\":[]"), false },
        { envelope(",\"args\":null"), false },
        { envelope(",\"args\":{},\"expires_at\":5"), false },
        { "{\"v\":\"1\",\"type\":\"t\",\"id\":\"i\",\"module\":\"m\",\"action\":\"a\",\"args\":{}}", false },
        { "{\"v\":1.5,\"type\":\"t\",\"id\":\"i\",\"module\":\"m\",\"action\":\"a\",\"args\":{}}", false },
        { "{\"v\":1e19,\"type\":\"t\",\"id\":\"i\",\"module\":\"m\",\"action\":\"a\",\"args\":{}}", false },
        { "{\"v\":1e400,\"type\":\"t\",\"id\":\"i\",\"module\":\"m\",\"action\":\"a\",\"args\":{}}", false },
        { "{\"type\":\"t\",\"id\":\"i\",\"module\":\"m\",\"action\":\"a\",\"args\":{}}", false },
        { "{\"v\":1,\"type\":\"t\",\"id\":7,\"module\":\"m\",\"action\":\"a\",\"args\":{}}", false },
        { "{\"v\":1,\"type\":\"t\",\"id\":\"i\",\"action\":\"a\",\"args\":{}}", false },
        { "{\"v\":1,\"type\":null,\"id\":\"i\",\"module\":\"m\",\"action\":\"a\",\"args\":{}}", false },
        { "[]", false },
        { "{\"v\":1", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(read(c.json).ok(), c.reads) << c.json;
}

TEST(CommandEnvelopeTest, AnOverflowingArgumentReadsAsNullInsideALargerDocument)
{
    // A deck reader parses the whole document tolerantly and hands each command over.
    const auto deck = JSONValue::parse(
        "{\"commands\":[{\"v\":1,\"type\":\"t\",\"id\":\"i\",\"module\":\"m\",\"action\":\"a\","
        "\"args\":{\"big\":1e400,\"list\":[-1e400,2],\"ok\":3}}]}",
        JSONValue::Overflow::KeepInfinite);
    ASSERT_TRUE(deck.ok());
    const auto command = CommandEnvelope::fromJSON(deck.value()[QStringLiteral("commands")].at(0));
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command->args.at(QStringLiteral("big")).kind(), ScreenValue::Kind::Null);
    EXPECT_EQ(command->args.at(QStringLiteral("list")), ScreenValue(ScreenValue::Array { nullptr, 2 }));
    EXPECT_EQ(command->args.at(QStringLiteral("ok")), ScreenValue(3));
}

TEST(CommandEnvelopeTest, ArgsSummary)
{
    const struct
    {
        CommandEnvelope::Args args;
        QString summary;
    } cases[] = {
        { {}, QString() },
        { { { QStringLiteral("sound"), ScreenValue(QStringLiteral("chime")) },
              { QStringLiteral("volume"), 0.5 } },
            QStringLiteral("sound: \"chime\", volume: 0.5") },
        { { { QStringLiteral("b"), true }, { QStringLiteral("a"), nullptr } },
            QStringLiteral("a: null, b: true") },
        { { { QStringLiteral("b"), 1 }, { QStringLiteral("B"), 2 } }, QStringLiteral("B: 2, b: 1") },
        // Scalar order, not UTF-16 order: U+1F600 sorts after U+FF21.
        { { { QString::fromUtf8("\xF0\x9F\x98\x80"), 1 }, { QString::fromUtf8("\xEF\xBC\xA1"), 2 } },
            QString::fromUtf8("\xEF\xBC\xA1: 2, \xF0\x9F\x98\x80: 1") },
        // "e" with a combining accent sorts as the precomposed U+00E9, after "f".
        { { { QString::fromUtf8("e\xCC\x81"), 1 }, { QStringLiteral("f"), 2 } },
            QString::fromUtf8("f: 2, e\xCC\x81: 1") },
        { { { QStringLiteral("list"), ScreenValue(ScreenValue::Array { 1, 2 }) } },
            QStringLiteral("list: [2 items]") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(withArgs(c.args).argsSummary(), c.summary) << c.summary.toStdString();
}

TEST(CommandEnvelopeTest, EqualityAndHash)
{
    const CommandEnvelope base = withArgs({ { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 0.0 } });

    CommandEnvelope same = withArgs({ { QStringLiteral("b"), -0.0 }, { QStringLiteral("a"), 1.0 } });
    EXPECT_EQ(base, same);
    EXPECT_EQ(base.hash(), same.hash());

    CommandEnvelope expiring = base;
    expiring.expiresAt = QStringLiteral("");
    EXPECT_FALSE(base == expiring); // absent never equals present, even empty
    CommandEnvelope otherExpiry = expiring;
    otherExpiry.expiresAt = QStringLiteral("x");
    EXPECT_FALSE(expiring == otherExpiry);

    CommandEnvelope otherVersion = base;
    otherVersion.v = 2;
    EXPECT_FALSE(base == otherVersion);
    EXPECT_FALSE(base == withArgs({ { QStringLiteral("a"), 1 } }));
    EXPECT_FALSE(base == withArgs({ { QStringLiteral("a"), true }, { QStringLiteral("b"), 0.0 } }));
}

TEST(CommandEnvelopeTest, WritesKeysInFieldOrderAndReadsBack)
{
    CommandEnvelope command
        = withArgs({ { QStringLiteral("sound"), ScreenValue(QStringLiteral("a/\"b\"")) } });
    EXPECT_EQ(command.serialize().value(),
        QByteArray("{\"v\":1,\"type\":\"command\",\"id\":\"c1\",\"module\":\"chime\",\"action\":\"play\","
                   "\"args\":{\"sound\":\"a/\\\"b\\\"\"}}"));
    command.expiresAt = QStringLiteral("2025-01-01T00:00:00Z");
    const auto back = CommandEnvelope::parse(command.serialize().value());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), command);
}
