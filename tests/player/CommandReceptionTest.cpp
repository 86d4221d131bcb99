/*
 * Tests how the player model takes in a command: the reply each policy gives, the local effects
 * that follow, and what ends up in the records and the log. A command goes into the model's
 * receive(), whose reply is either there at once or, under the Ask policy, held back until
 * something settles it. What settles it is an answer for its id, its record falling off the list,
 * or the end of the model. The list of records doubles as the memory for repeated ids, so the
 * tests use a new id or a new model wherever a command must count as new.
 */
#include "PlayerTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Takes any ScreenValue, not just a text, so that a case can also pass a sound of the wrong type,
// such as the number 5.
CommandEnvelope::Args sound(ScreenValue value)
{
    return { { QStringLiteral("sound"), std::move(value) } };
}

// One row of the policy table: the state before, the command, and what must come of it. The reply
// goes to the sender while the record is the text kept in the model's list, and the two differ in
// wording: a reply of none is recorded as "no reply".
struct PolicyCase
{
    const char *label;
    ReplyPolicy policy;
    CommandEnvelope command;
    bool asleepBefore;
    CommandReply reply;
    QString record;
    QStringList sounds;
    bool asleepAfter;
};

class CommandReceptionTest : public testing::Test, public ModelFixture
{
protected:
    // For commands that must be settled before receive() returns, with no events run in between. A
    // suspended one fails the expectation, and value_or then keeps the test going with none
    // instead of reading an empty optional.
    CommandReply receiveNow(const CommandEnvelope &envelope, const QString &via = QStringLiteral("stream"))
    {
        auto reply = started(model->receive(envelope, via));
        EXPECT_TRUE(reply->has_value()) << "reception suspended";
        return reply->value_or(CommandReply::none());
    }

    // Keeps the order of entries(), which has the newest line first.
    QStringList logTexts() const
    {
        QStringList texts;
        for (const LogEntry &entry : model->entries())
            texts.append(entry.text);
        return texts;
    }
};

TEST_F(CommandReceptionTest, PoliciesAnswerAndPerformTheLocalEffects)
{
    const QString setToFail = QStringLiteral("Vorn Player was set to fail it.");
    const QStringList none;
    // Sound names match by exact letter case: "alert" plays Sosumi, while "Alert", a number and a
    // missing argument all end at Glass. Unknown commands are still answered with done; they just
    // change nothing.
    const PolicyCase cases[] = {
        { "alert chimes Sosumi", ReplyPolicy::Done,
            command(QStringLiteral("c1"), QStringLiteral("chime.play"), sound(QStringLiteral("alert"))),
            false, CommandReply::done(), QStringLiteral("done"), { QStringLiteral("Sosumi") }, false },
        { "soft chimes Tink", ReplyPolicy::Done,
            command(QStringLiteral("c1"), QStringLiteral("chime.play"), sound(QStringLiteral("soft"))), false,
            CommandReply::done(), QStringLiteral("done"), { QStringLiteral("Tink") }, false },
        { "another letter case chimes Glass", ReplyPolicy::Done,
            command(QStringLiteral("c1"), QStringLiteral("chime.play"), sound(QStringLiteral("Alert"))),
            false, CommandReply::done(), QStringLiteral("done"), { QStringLiteral("Glass") }, false },
        { "a number chimes Glass", ReplyPolicy::Done,
            command(QStringLiteral("c1"), QStringLiteral("chime.play"), sound(5)), false,
            CommandReply::done(), QStringLiteral("done"), { QStringLiteral("Glass") }, false },
        { "no sound chimes Glass", ReplyPolicy::Done,
            command(QStringLiteral("c1"), QStringLiteral("chime.play")), false, CommandReply::done(),
            QStringLiteral("done"), { QStringLiteral("Glass") }, false },
        { "sleep", ReplyPolicy::Done, command(QStringLiteral("c1"), QStringLiteral("screen.sleep")), false,
            CommandReply::done(), QStringLiteral("done"), none, true },
        { "sleep while asleep", ReplyPolicy::Done,
            command(QStringLiteral("c1"), QStringLiteral("screen.sleep")), true, CommandReply::done(),
            QStringLiteral("done"), none, true },
        { "wake", ReplyPolicy::Done, command(QStringLiteral("c1"), QStringLiteral("screen.wake")), true,
            CommandReply::done(), QStringLiteral("done"), none, false },
        { "wake while awake", ReplyPolicy::Done, command(QStringLiteral("c1"), QStringLiteral("screen.wake")),
            false, CommandReply::done(), QStringLiteral("done"), none, false },
        { "unknown command has no effect", ReplyPolicy::Done,
            command(QStringLiteral("c1"), QStringLiteral("lights.dim")), false, CommandReply::done(),
            QStringLiteral("done"), none, false },
        { "live.start reaching reception is an ordinary command", ReplyPolicy::Done,
            command(QStringLiteral("c1"), QStringLiteral("live.start")), false, CommandReply::done(),
            QStringLiteral("done"), none, false },
        { "failed performs nothing", ReplyPolicy::Failed,
            command(QStringLiteral("c1"), QStringLiteral("screen.sleep")), false,
            CommandReply::failed(setToFail), QStringLiteral("failed"), none, false },
        { "failed plays nothing", ReplyPolicy::Failed,
            command(QStringLiteral("c1"), QStringLiteral("chime.play")), false,
            CommandReply::failed(setToFail), QStringLiteral("failed"), none, false },
        { "none performs nothing", ReplyPolicy::None,
            command(QStringLiteral("c1"), QStringLiteral("screen.wake")), true, CommandReply::none(),
            QStringLiteral("no reply"), none, true },
    };
    for (const PolicyCase &c : cases) {
        SCOPED_TRACE(c.label);
        // Every case uses the id "c1", which a model that had seen it before would answer with
        // none, so each case gets a model without records. The sounds belong to the fixture and
        // outlive the model, hence the separate clearing.
        model = std::make_unique<PlayerModel>(settings, cookies, clock, sounds, pictures);
        sounds.played.clear();
        model->setAsleep(c.asleepBefore);
        model->setReplyPolicy(c.policy);

        EXPECT_EQ(receiveNow(c.command), c.reply);
        // Asserted, not expected, because front() on an empty list would be undefined.
        ASSERT_EQ(model->commands().size(), 1);
        EXPECT_EQ(model->commands().front().reply, c.record);
        EXPECT_EQ(model->commands().front().via, QStringLiteral("stream"));
        EXPECT_EQ(model->commands().front().command, c.command);
        EXPECT_EQ(sounds.played, c.sounds);
        EXPECT_EQ(model->asleep(), c.asleepAfter);
        // A failure that the policy orders is a normal reply and must not show up as an error of
        // the player.
        EXPECT_FALSE(model->lastError().has_value());
    }
}

TEST_F(CommandReceptionTest, LogsTheCommandWithItsArgumentsAndRoute)
{
    receiveNow(command(QStringLiteral("a"), QStringLiteral("screen.sleep")), QStringLiteral("deck"));
    receiveNow(
        command(QStringLiteral("b"), QStringLiteral("chime.play"),
            { { QStringLiteral("volume"), 0.5 }, { QStringLiteral("sound"), QStringLiteral("chime") } }),
        QStringLiteral("page"));

    // The newest line comes first. In the brackets sound stands before volume although the command
    // gives volume first; texts are quoted, numbers are not, and a command without arguments has
    // no brackets.
    EXPECT_EQ(logTexts(),
        (QStringList { QStringLiteral("Command chime.play (sound: \"chime\", volume: 0.5) via page."),
            QStringLiteral("Command screen.sleep via deck.") }));
    EXPECT_FALSE(model->entries().front().failed);
}

TEST_F(CommandReceptionTest, RepeatedIdIsAnsweredWithNoReplyAndHandledOnce)
{
    const CommandEnvelope chime = command(QStringLiteral("same"), QStringLiteral("chime.play"));
    EXPECT_EQ(receiveNow(chime), CommandReply::done());
    // The repeat comes by another route, which shows that the id alone decides. The checks below
    // then find the first record untouched, with its own route, and one log line and one sound in
    // all.
    EXPECT_EQ(receiveNow(chime, QStringLiteral("deck")), CommandReply::none());

    ASSERT_EQ(model->commands().size(), 1);
    EXPECT_EQ(model->commands().front().reply, QStringLiteral("done"));
    EXPECT_EQ(model->commands().front().via, QStringLiteral("stream"));
    EXPECT_EQ(model->entries().size(), 1);
    EXPECT_EQ(sounds.played.size(), 1);
}

TEST_F(CommandReceptionTest, AskParksUntilEachAnswer)
{
    struct AnswerCase
    {
        CommandReply answer;
        QString record;
        bool asleep;
    };
    // Of the three answers only done lets the sleep happen; failed and none leave the screen
    // awake.
    const AnswerCase cases[] = {
        { CommandReply::done(), QStringLiteral("done"), true },
        { CommandReply::failed(QStringLiteral("Failed in Vorn Player.")), QStringLiteral("failed"), false },
        { CommandReply::none(), QStringLiteral("no reply"), false },
    };
    model->setReplyPolicy(ReplyPolicy::Ask);
    int n = 0;
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        // The first case leaves the model asleep, which would spoil the check of the next ones.
        model->setAsleep(false);
        // One model serves all rounds and still holds the earlier records, so a reused id would be
        // taken for a repeat and never park.
        const QString id = QStringLiteral("ask-%1").arg(++n);
        // Whoever shows the answer buttons must hear of each parking and each answer.
        int parkings = 0, answers = 0;
        // Sorts each signal by what isWaiting says at that moment. The model must therefore change
        // its state before it emits: waiting when a command parks, no longer waiting when it is
        // answered.
        const auto counter = QObject::connect(model.get(), &PlayerModel::waitingChanged,
            [&] { ++(model->isWaiting(id) ? parkings : answers); });
        auto reply
            = started(model->receive(command(id, QStringLiteral("screen.sleep")), QStringLiteral("stream")));

        EXPECT_FALSE(reply->has_value());
        EXPECT_EQ(parkings, 1);
        EXPECT_TRUE(model->isWaiting(id));
        EXPECT_EQ(model->commands().front().reply, QStringLiteral("waiting"));
        EXPECT_FALSE(model->asleep());

        model->answer(id, c.answer);
        EXPECT_EQ(answers, 1);
        // The lambda refers to counters of this round, so it must be gone before they are; the
        // next round's signals would otherwise write to dead variables.
        QObject::disconnect(counter);
        ASSERT_TRUE(reply->has_value());
        EXPECT_EQ(**reply, c.answer);
        EXPECT_EQ(model->commands().front().reply, c.record);
        EXPECT_EQ(model->asleep(), c.asleep);
        EXPECT_FALSE(model->isWaiting(id));

        // A second answer finds nothing to resume.
        model->answer(id, CommandReply::done());
        EXPECT_EQ(model->commands().front().reply, c.record);
    }
}

TEST_F(CommandReceptionTest, ParkedCommandStaysParkedAcrossPolicyChangeAndRepeats)
{
    model->setReplyPolicy(ReplyPolicy::Ask);
    auto first = started(
        model->receive(command(QStringLiteral("p"), QStringLiteral("chime.play")), QStringLiteral("stream")));
    // The same id again, while parked: no reply at once, and the first stays answerable.
    EXPECT_EQ(receiveNow(command(QStringLiteral("p"), QStringLiteral("chime.play"))), CommandReply::none());

    // The policy counts when a command arrives. "q" is therefore done at once, while "p", parked
    // under Ask, goes on waiting.
    model->setReplyPolicy(ReplyPolicy::Done);
    EXPECT_EQ(receiveNow(command(QStringLiteral("q"), QStringLiteral("screen.sleep"))), CommandReply::done());
    EXPECT_FALSE(first->has_value());
    EXPECT_TRUE(model->isWaiting(QStringLiteral("p")));

    model->answer(QStringLiteral("p"), CommandReply::done());
    EXPECT_EQ(first->value(), CommandReply::done());
    // One Glass in all: the parked command plays when it is answered, and its repeat plays
    // nothing.
    EXPECT_EQ(sounds.played, QStringList { QStringLiteral("Glass") });
}

TEST_F(CommandReceptionTest, OldestRecordFallsOffAndItsIdCountsAsNewAgain)
{
    // The loop includes its bound and so sends one command more than the list holds. With a limit
    // of 100 these are the ids 0 to 100; the last one pushes out 0, leaving 100 in front and 1 at
    // the back.
    for (int i = 0; i <= PlayerModel::maxCommands; ++i)
        receiveNow(command(QString::number(i), QStringLiteral("lights.dim")));

    ASSERT_EQ(model->commands().size(), PlayerModel::maxCommands);
    EXPECT_EQ(model->commands().front().command.id, QStringLiteral("100"));
    EXPECT_EQ(model->commands().back().command.id, QStringLiteral("1"));

    // An id is remembered only as long as its record, so 0 is handled and recorded like a new
    // command.
    EXPECT_EQ(receiveNow(command(QStringLiteral("0"), QStringLiteral("lights.dim"))), CommandReply::done());
    EXPECT_EQ(model->commands().front().command.id, QStringLiteral("0"));
}

TEST_F(CommandReceptionTest, ParkedCommandFallingOffTheListEndsWithNoReply)
{
    model->setReplyPolicy(ReplyPolicy::Ask);
    auto parked = started(model->receive(
        command(QStringLiteral("old"), QStringLiteral("screen.sleep")), QStringLiteral("stream")));
    model->setReplyPolicy(ReplyPolicy::Done);
    // Starting at 1 fills the list exactly: the parked command plus maxCommands - 1 others.
    // Nothing falls off until the command after the loop.
    for (int i = 1; i < PlayerModel::maxCommands; ++i)
        receiveNow(command(QString::number(i), QStringLiteral("lights.dim")));
    EXPECT_FALSE(parked->has_value());

    receiveNow(command(QStringLiteral("newest"), QStringLiteral("lights.dim")));

    ASSERT_TRUE(parked->has_value());
    EXPECT_EQ(**parked, CommandReply::none());
    EXPECT_FALSE(model->isWaiting(QStringLiteral("old")));
    // Falling off the list answers the parked sleep with none, and like any answer of none it has
    // no effect.
    EXPECT_FALSE(model->asleep());
}

TEST_F(CommandReceptionTest, ModelGoingAwayEndsParkedCommandsWithNoReply)
{
    model->setReplyPolicy(ReplyPolicy::Ask);
    auto parked = started(model->receive(
        command(QStringLiteral("p"), QStringLiteral("screen.sleep")), QStringLiteral("stream")));
    // The reply must be settled by the time the destructor returns, as no events run before the
    // checks. The outcome is held outside the model and can still be read.
    model.reset();
    ASSERT_TRUE(parked->has_value());
    EXPECT_EQ(**parked, CommandReply::none());
}

TEST(ReplyPolicyTest, RawTextsRoundTripExactly)
{
    // Must follow the order and length of allReplyPolicies, since the loop uses one index for
    // both.
    const QStringList texts { QStringLiteral("done"), QStringLiteral("failed"), QStringLiteral("none"),
        QStringLiteral("ask") };
    for (std::size_t i = 0; i < allReplyPolicies.size(); ++i) {
        EXPECT_EQ(replyPolicyText(allReplyPolicies[i]), texts[qsizetype(i)]);
        EXPECT_EQ(replyPolicyFromText(texts[qsizetype(i)]), allReplyPolicies[i]);
    }
    EXPECT_FALSE(replyPolicyFromText(QStringLiteral("Done")).has_value());
    // "no reply" is how a record words the outcome; the policy itself is written "none".
    EXPECT_FALSE(replyPolicyFromText(QStringLiteral("no reply")).has_value());
}

} // namespace
