/*
 * Tests the commands section of a developer panel: commands go in through the model, and the tests
 * read the rows this produces and click their buttons. Rows are refreshed after a command arrives,
 * not while it does, so the fixture's helpers let pending events run before they look. They find
 * widgets by type, parent and visibility, which ties them to the section's layout. A reply lands
 * in a shared slot, so a test can follow what was answered as well as what was shown.
 */
#include "devpanel/CommandsSection.h"

#include "PanelTestSupport.h"
#include "devpanel/PanelText.h"
#include "devpanel/SelectableText.h"

#include <QPushButton>

using namespace vorn;
using namespace vorn::test;

namespace {

class CommandsTest : public PanelTest
{
protected:
    // Asked of the panel each time, because a test may replace the panel and its section goes with
    // it.
    CommandsSection *section() const { return panel->commands(); }

    // Receives a command over the page route, which sends nothing anywhere.
    std::shared_ptr<std::optional<CommandReply>> receive(
        const char *id, const QString &name, CommandEnvelope::Args args = {})
    {
        return started(
            model->receive(command(QString::fromUtf8(id), name, std::move(args)), QStringLiteral("page")));
    }

    // isHidden looks at the widget itself and not at its ancestors, so the parent row is asked
    // too. Unlike isVisible, it works without the panel being on screen.
    QList<QPushButton *> answerButtons() const
    {
        pumpEvents();
        QList<QPushButton *> visible;
        for (QPushButton *button : section()->findChildren<QPushButton *>()) {
            if (button != section()->wakeButton() && !button->isHidden()
                && !button->parentWidget()->isHidden())
                visible.append(button);
        }
        return visible;
    }

    // With several commands parked the first match wins, which the tests take for the newest
    // command's button. Null if no button has the title.
    QPushButton *answerButton(const QString &title) const
    {
        for (QPushButton *candidate : answerButtons()) {
            if (candidate->text() == title)
                return candidate;
        }
        return nullptr;
    }

    // The texts of the command rows as shown, top to bottom: the reply a label, the server's
    // texts selectable.
    QList<QWidget *> rowTextWidgets() const
    {
        pumpEvents();
        QList<QWidget *> widgets;
        for (QWidget *widget : section()->findChildren<QWidget *>()) {
            const bool text = qobject_cast<QLabel *>(widget) || qobject_cast<SelectableText *>(widget);
            // A text sitting directly in the section or in the asleep row belongs to no command.
            if (text && !widget->parentWidget()->isHidden() && widget->parentWidget() != section()
                && widget->parentWidget() != section()->asleepRow())
                widgets.append(widget);
        }
        return widgets;
    }

    // Joins the texts of the rows into one list without marking where a row ends: a command with
    // arguments gives four texts, one without gives three. Index 1 is the newest command's reply.
    // The unchecked cast holds because rowTextWidgets lets just these two types through.
    QStringList rowTexts() const
    {
        QStringList texts;
        for (const QWidget *widget : rowTextWidgets()) {
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                texts.append(label->text());
            else
                texts.append(static_cast<const SelectableText *>(widget)->shown());
        }
        return texts;
    }
};

TEST_F(CommandsTest, TheReplyPickerOffersTheFourPoliciesInOrderAndSetsThePolicy)
{
    QComboBox *picker = section()->replyPicker();
    EXPECT_EQ(entries(picker),
        (QStringList { QStringLiteral("Done"), QStringLiteral("Failed"), QStringLiteral("No reply"),
            QStringLiteral("Ask me") }));
    EXPECT_EQ(picker->currentIndex(), 0);
    const ReplyPolicy policies[]
        = { ReplyPolicy::Done, ReplyPolicy::Failed, ReplyPolicy::None, ReplyPolicy::Ask };
    // Starts away from 0, where the picker already stands, so that each choice has to change the
    // policy.
    for (int index : { 3, 1, 2, 0 }) {
        choose(picker, picker->itemText(index));
        EXPECT_EQ(model->replyPolicy(), policies[index]);
    }
    model->setReplyPolicy(ReplyPolicy::Ask);
    EXPECT_EQ(picker->currentText(), QStringLiteral("Ask me"));
    // A new panel takes the policy from the model instead of starting at Done.
    panel = std::make_unique<DeveloperPanel>(*model);
    EXPECT_EQ(panel->commands()->replyPicker()->currentText(), QStringLiteral("Ask me"));
}

TEST_F(CommandsTest, TheLiveStreamRowShowsOnlyForTheNativeForm)
{
    EXPECT_FALSE(section()->streamShown());
    model->setSelectedID(QStringLiteral("appletv"));
    EXPECT_TRUE(section()->streamShown());
    EXPECT_EQ(section()->stream()->text(), QStringLiteral("closed"));
    model->setStreamLive(true);
    EXPECT_EQ(section()->stream()->text(), QStringLiteral("open"));
}

TEST_F(CommandsTest, ASleepingScreenShowsAsleepWithWake)
{
    EXPECT_TRUE(section()->asleepRow()->isHidden());
    // Under the starting policy, Done, the command is carried out on receipt.
    receive("s1", QStringLiteral("screen.sleep"));
    EXPECT_TRUE(model->asleep());
    EXPECT_FALSE(section()->asleepRow()->isHidden());
    const QLabel *text = section()->asleepRow()->findChild<QLabel *>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Asleep (screen.sleep)."));
    section()->wakeButton()->click();
    EXPECT_FALSE(model->asleep());
    EXPECT_TRUE(section()->asleepRow()->isHidden());
}

TEST_F(CommandsTest, RowsShowNameReplyArgumentsAndRouteNewestFirst)
{
    EXPECT_FALSE(section()->hint()->isHidden());
    EXPECT_EQ(section()->hint()->text(),
        QStringLiteral(
            "None yet. Ask your AI to use device_action on this screen, like \"chime the Player\"."));
    receive("c1", QStringLiteral("chime.play"),
        { { QStringLiteral("sound"), ScreenValue(QStringLiteral("soft")) } });
    // The policy applies on receipt, so c1 keeps its done while c2 fails.
    model->setReplyPolicy(ReplyPolicy::Failed);
    receive("c2", QStringLiteral("screen.wake"));
    const QStringList texts = rowTexts();
    EXPECT_TRUE(section()->hint()->isHidden());
    const QString at = timeOfDay(clock.wallNow());
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("screen.wake"), QStringLiteral("failed"),
            at + QStringLiteral(" via page"), QStringLiteral("chime.play"), QStringLiteral("done"),
            QStringLiteral("sound: \"soft\""), at + QStringLiteral(" via page") }));
    // The list compared above contains both replies, so the loop can't pass for want of labels.
    for (const QLabel *label : section()->findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("failed")) {
            EXPECT_EQ(label->palette().color(QPalette::WindowText), errorColor());
        }
        if (label->text() == QLatin1String("done")) {
            EXPECT_NE(label->palette().color(QPalette::WindowText), errorColor());
        }
    }
}

TEST_F(CommandsTest, AnswerButtonsAnswerAParkedCommandOnce)
{
    // Ask parks each command: it has no effect and no reply until one of its buttons is clicked.
    model->setReplyPolicy(ReplyPolicy::Ask);
    const auto chime = receive("c1", QStringLiteral("chime.play"));
    const auto sleep = receive("c2", QStringLiteral("screen.sleep"));
    // c2 and c3 are the same command, so the different answers show that each button acts on its
    // own row: failing c3 leaves the screen awake, and done on c2 puts it to sleep.
    const auto other = receive("c3", QStringLiteral("screen.sleep"));
    ASSERT_EQ(answerButtons().size(), 9); // three per parked command
    EXPECT_EQ(rowTexts().at(1), QStringLiteral("waiting"));

    // The newest command comes first: its "Failed" answers it with the panel's message.
    QPushButton *failed = answerButton(QStringLiteral("Failed"));
    ASSERT_NE(failed, nullptr);
    failed->click();
    ASSERT_TRUE(other->has_value());
    EXPECT_EQ(**other, CommandReply::failed(QStringLiteral("Failed in Vorn Player.")));
    EXPECT_FALSE(model->asleep());
    ASSERT_EQ(answerButtons().size(), 6);
    EXPECT_EQ(rowTexts().at(1), QStringLiteral("failed"));

    answerButton(QStringLiteral("Done"))->click(); // c2: performed, then answered done
    EXPECT_EQ(**sleep, CommandReply::done());
    EXPECT_TRUE(model->asleep());

    answerButton(QStringLiteral("No reply"))->click(); // c1: no effect, no reply
    EXPECT_EQ(**chime, CommandReply::none());
    EXPECT_TRUE(sounds.played.isEmpty());
    EXPECT_TRUE(answerButtons().isEmpty());
    // The model lists commands newest first too, so index 2 of three is c1.
    EXPECT_EQ(model->commands().at(2).reply, QStringLiteral("no reply"));
}

// A parked command outlives the panel that showed it: the next panel answers it, and the old
// panel's pending refresh never reaches its deleted rows.
TEST_F(CommandsTest, AParkedCommandIsAnsweredFromTheNextPanel)
{
    model->setReplyPolicy(ReplyPolicy::Ask);
    const auto reply = receive("c1", QStringLiteral("screen.sleep")); // queues a refresh of the rows
    panel.reset();
    pumpEvents();
    // The parked command lives in the model, from which the new panel builds its rows.
    panel = std::make_unique<DeveloperPanel>(*model);
    answerButton(QStringLiteral("Done"))->click();
    EXPECT_EQ(**reply, CommandReply::done());
    EXPECT_TRUE(answerButtons().isEmpty());
}

// The server's texts are shown as they came, but a megabyte of them is cut short so the list
// stays quick to build; they are copied whole.
TEST_F(CommandsTest, ARowShowsServerTextsPlainCutsOverlongOnesAndCopiesThemWhole)
{
    const QString markup = QStringLiteral("<b>loud</b>");
    // Each repeat is an e and a combining accent, two UTF-16 units read as one character: two
    // million units in all.
    const QString huge = QStringLiteral("e\u0301").repeated(1000000);
    receive("c1", markup + QStringLiteral(".play"), { { QStringLiteral("sound"), ScreenValue(markup) } });
    receive("c2", huge + QStringLiteral(".play"), { { QStringLiteral("sound"), ScreenValue(huge) } });
    // Calls the model directly, since receive fixes the route to page.
    started(model->receive(command(QStringLiteral("c3"), QStringLiteral("chime.play")), huge));
    const QStringList texts = rowTexts();
    // A label left to detect the format itself could draw the b tags as bold.
    for (const QLabel *label : section()->findChildren<QLabel *>()) {
        if (label->parentWidget() != section() && label->parentWidget() != section()->asleepRow()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().left(40).toStdString();
        }
    }
    EXPECT_TRUE(texts.contains(markup + QStringLiteral(".play")));
    EXPECT_TRUE(texts.contains(QStringLiteral("sound: \"") + markup + QStringLiteral("\"")));
    // The limit counts an accented letter as one: 1000 pairs fit, though they are 2000 units. With
    // sound, colon, space and quote taking 8, there is room for 992 pairs.
    EXPECT_TRUE(texts.contains(QStringLiteral("e\u0301").repeated(1000) + QChar(0x2026)));
    EXPECT_TRUE(texts.contains(
        QStringLiteral("sound: \"") + QStringLiteral("e\u0301").repeated(992) + QChar(0x2026)));

    const QString at = timeOfDay(clock.wallNow());
    EXPECT_TRUE(texts.contains(shownText(at + QStringLiteral(" via ") + huge)));

    // Every text of the rows, selected whole, copies whole: name, reply, arguments and route.
    const QString viaPage = at + QStringLiteral(" via page");
    // Newest first: c3 has no arguments and gives three texts, c2 and c1 four each, eleven in all.
    const QStringList whole { QStringLiteral("chime.play"), QStringLiteral("done"),
        at + QStringLiteral(" via ") + huge, huge + QStringLiteral(".play"), QStringLiteral("done"),
        QStringLiteral("sound: \"") + huge + u'"', viaPage, markup + QStringLiteral(".play"),
        QStringLiteral("done"), QStringLiteral("sound: \"") + markup + u'"', viaPage };
    QStringList copied;
    for (QWidget *widget : rowTextWidgets()) {
        if (auto *text = qobject_cast<SelectableText *>(widget)) {
            text->selectAll();
            copied.append(text->selectedText());
        } else {
            auto *label = static_cast<QLabel *>(widget);
            label->setSelection(0, int(label->text().size()));
            copied.append(label->selectedText());
        }
    }
    ASSERT_EQ(copied.size(), whole.size());
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // Compared as a bool with the sizes printed, since a failing EXPECT_EQ would print the
        // megabyte texts themselves.
        EXPECT_TRUE(copied[i] == whole[i])
            << i << ": " << copied[i].size() << " characters, " << whole[i].size() << " expected";
    }
}

} // namespace
