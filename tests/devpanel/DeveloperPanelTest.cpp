#include "devpanel/DeveloperPanel.h"

#include "player/LivePicture.h"
#include "player/PlayerModel.h"
#include "player/SoundPlayer.h"
#include "protocol/FakeClock.h"
#include "protocol/MemoryCookieStore.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

class SilentSounds : public SoundPlayer
{
public:
    void play(const QString &name) override { played.append(name); }
    QStringList played;
};

class NoPicture : public LivePicture
{
public:
    std::optional<QByteArray> jpeg(const std::optional<LiveDrawing> &, const QString &, QSize) override
    {
        return std::nullopt;
    }
};

class DeveloperPanelTest : public testing::Test
{
protected:
    DeveloperPanelTest()
        : settings(directory.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
    }
    ~DeveloperPanelTest() override
    {
        panel.reset();
        model.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Receives a command over the page route, which sends nothing anywhere, and keeps its
    // reply once it has one.
    std::shared_ptr<std::optional<CommandReply>> receive(
        const char *id, const QString &module, const char *action, CommandEnvelope::Args args = {})
    {
        CommandEnvelope command;
        command.v = 1;
        command.type = QStringLiteral("command");
        command.id = QString::fromUtf8(id);
        command.module = module;
        command.action = QString::fromUtf8(action);
        command.args = std::move(args);
        auto reply = std::make_shared<std::optional<CommandReply>>();
        [](QCoro::Task<CommandReply> task,
            std::shared_ptr<std::optional<CommandReply>> out) -> QCoro::Task<void> {
            *out = co_await task;
        }(model->receive(command, QStringLiteral("page")), reply);
        return reply;
    }

    QList<QPushButton *> buttons() const
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QPushButton *> visible;
        for (QPushButton *button : panel->findChildren<QPushButton *>()) {
            if (!button->isHidden() && !button->parentWidget()->isHidden())
                visible.append(button);
        }
        return visible;
    }

    QPushButton *button(const QString &title) const
    {
        for (QPushButton *candidate : buttons()) {
            if (candidate->text() == title)
                return candidate;
        }
        return nullptr;
    }

    QTemporaryDir directory;
    QSettings settings;
    FakeClock clock;
    MemoryCookieStore cookies;
    SilentSounds sounds;
    NoPicture pictures;
    std::unique_ptr<PlayerModel> model
        = std::make_unique<PlayerModel>(settings, cookies, clock, sounds, pictures);
    std::unique_ptr<DeveloperPanel> panel = std::make_unique<DeveloperPanel>(*model);
};

TEST_F(DeveloperPanelTest, TheReplyPickerOffersTheFourPoliciesInOrderAndSetsThePolicy)
{
    QComboBox *picker = panel->replyPicker();
    QStringList labels;
    for (int index = 0; index < picker->count(); ++index)
        labels.append(picker->itemText(index));
    EXPECT_EQ(labels,
        (QStringList { QStringLiteral("Done"), QStringLiteral("Failed"), QStringLiteral("No reply"),
            QStringLiteral("Ask me") }));
    EXPECT_EQ(picker->currentIndex(), 0);
    const ReplyPolicy policies[]
        = { ReplyPolicy::Done, ReplyPolicy::Failed, ReplyPolicy::None, ReplyPolicy::Ask };
    for (int index : { 3, 1, 2, 0 }) {
        picker->setCurrentIndex(index);
        EXPECT_EQ(model->replyPolicy(), policies[index]);
    }
}

TEST_F(DeveloperPanelTest, AFreshPanelShowsThePolicyInForce)
{
    model->setReplyPolicy(ReplyPolicy::Ask);
    panel = std::make_unique<DeveloperPanel>(*model);
    EXPECT_EQ(panel->replyPicker()->currentText(), QStringLiteral("Ask me"));
}

TEST_F(DeveloperPanelTest, AnswerButtonsAnswerAParkedCommandOnce)
{
    model->setReplyPolicy(ReplyPolicy::Ask);
    const auto chime = receive("c1", QStringLiteral("chime"), "play");
    const auto sleep = receive("c2", QStringLiteral("screen"), "sleep");
    const auto other = receive("c3", QStringLiteral("screen"), "sleep");
    ASSERT_EQ(buttons().size(), 9); // three per parked command

    // The newest command comes first: its "Failed" answers it with the panel's message.
    QPushButton *failed = button(QStringLiteral("Failed"));
    ASSERT_NE(failed, nullptr);
    failed->click();
    ASSERT_TRUE(other->has_value());
    EXPECT_EQ(**other, CommandReply::failed(QStringLiteral("Failed in Vorn Player.")));
    EXPECT_FALSE(model->asleep());
    ASSERT_EQ(buttons().size(), 6);

    button(QStringLiteral("Done"))->click(); // c2: performed, then answered done
    EXPECT_EQ(**sleep, CommandReply::done());
    EXPECT_TRUE(model->asleep());

    button(QStringLiteral("No reply"))->click(); // c1: no effect, no reply
    EXPECT_EQ(**chime, CommandReply::none());
    EXPECT_TRUE(sounds.played.isEmpty());
    EXPECT_TRUE(buttons().isEmpty());

    panel->answer(QStringLiteral("c1"), CommandReply::done()); // answered already: nothing happens
    EXPECT_TRUE(sounds.played.isEmpty());
    EXPECT_EQ(model->commands().at(2).reply, QStringLiteral("no reply"));
}

// The server's texts are shown as they came, but a megabyte of them is cut short so the list
// stays quick to build.
TEST_F(DeveloperPanelTest, ARowShowsServerTextsPlainAndCutsOverlongOnes)
{
    const QString markup = QStringLiteral("<b>loud</b>");
    const QString huge = QStringLiteral("e\u0301").repeated(1000000);
    receive("c1", markup, "play", { { QStringLiteral("sound"), ScreenValue(markup) } });
    receive("c2", huge, "play", { { QStringLiteral("sound"), ScreenValue(huge) } });
    QApplication::processEvents();
    QStringList texts;
    for (const QLabel *label : panel->findChildren<QLabel *>()) {
        texts.append(label->text());
        EXPECT_NE(label->textFormat(), Qt::RichText) << label->text().left(40).toStdString();
        if (label->textFormat() == Qt::AutoText) {
            EXPECT_FALSE(Qt::mightBeRichText(label->text())) << label->text().left(40).toStdString();
        }
    }
    EXPECT_TRUE(texts.contains(markup + QStringLiteral(".play")));
    EXPECT_TRUE(texts.contains(QStringLiteral("sound: \"") + markup + QStringLiteral("\"")));
    EXPECT_TRUE(texts.contains(QStringLiteral("e\u0301").repeated(1000) + QChar(0x2026)));
    EXPECT_TRUE(texts.contains(
        QStringLiteral("sound: \"") + QStringLiteral("e\u0301").repeated(992) + QChar(0x2026)));
}

} // namespace
