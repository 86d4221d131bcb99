/*
 * Logs lines through the model and reads them back from the panel's list model and view. The
 * fixture's panel is attached from the start, so a logged line has to reach the rows through the
 * model's notifications, with no refresh call. Row 0 is the newest line, which is why the row
 * numbers below run opposite to the order of the log calls.
 */
#include "devpanel/LogSection.h"

#include "PanelTestSupport.h"
#include "devpanel/LogListModel.h"
#include "devpanel/PanelText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QSignalSpy>

using namespace vorn;
using namespace vorn::test;

namespace {

class LogTest : public PanelTest
{
protected:
    LogListModel *lines() const { return panel->log()->lines(); }

    QStringList shown() const
    {
        QStringList texts;
        for (int row = 0; row < lines()->rowCount(); ++row)
            texts.append(lines()->index(row).data().toString());
        return texts;
    }
};

TEST_F(LogTest, ShowsTheLogNewestFirstWithFailedLinesMarked)
{
    // Logged before the panel is rebuilt, so this line must come from the entries the model
    // already holds, while the next two must arrive at a panel that is watching.
    model->log(QStringLiteral("first"));
    panel = std::make_unique<DeveloperPanel>(*model);
    model->log(QStringLiteral("<b>second</b>"), true);
    model->log(QStringLiteral("third"));
    EXPECT_EQ(shown(),
        (QStringList { QStringLiteral("third"), QStringLiteral("<b>second</b>"), QStringLiteral("first") }));
    EXPECT_TRUE(lines()->index(1).data(LogListModel::FailedRole).toBool());
    EXPECT_EQ(lines()->index(1).data(Qt::ForegroundRole).value<QColor>(), errorColor());
    EXPECT_FALSE(lines()->index(0).data(LogListModel::FailedRole).toBool());
    EXPECT_FALSE(lines()->index(0).data(Qt::ForegroundRole).isValid());
    // The fake clock isn't moved during the test, so its present time is still the time of
    // logging.
    EXPECT_EQ(lines()->index(0).data(LogListModel::TimeRole).toString(), timeOfDay(clock.wallNow()));
}

TEST_F(LogTest, ANewLineIsInsertedInPlaceAndTheOldestDropped)
{
    // Fills the log to its limit, so one more line has to push one out. The spies come after this
    // loop and count only that last line.
    for (int line = 0; line < PlayerModel::maxLogEntries; ++line)
        model->log(QString::number(line));
    QSignalSpy inserted(lines(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(lines(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(lines(), &QAbstractItemModel::modelReset);
    model->log(QStringLiteral("newest"));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.front().at(1).toInt(), 0);
    EXPECT_EQ(inserted.front().at(2).toInt(), 0);
    ASSERT_EQ(removed.count(), 1);
    // The insertion comes first: the list briefly holds one row more than the limit, and the
    // oldest line then sits at row maxLogEntries.
    EXPECT_EQ(removed.front().at(1).toInt(), PlayerModel::maxLogEntries);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(lines()->rowCount(), PlayerModel::maxLogEntries);
    EXPECT_EQ(shown().front(), QStringLiteral("newest"));
    EXPECT_EQ(shown().back(), QStringLiteral("1"));
}

TEST_F(LogTest, AnOverlongLineIsCutForShowingButCopiedWhole)
{
    const QString huge = QStringLiteral("x").repeated(1 << 20);
    model->log(huge);
    model->log(QStringLiteral("short"));
    EXPECT_EQ(shown().at(1), QStringLiteral("x").repeated(maxShownCharacters) + QChar(0x2026));
    QListView *view = panel->log()->view();
    view->selectionModel()->select(lines()->index(0), QItemSelectionModel::Select);
    view->selectionModel()->select(lines()->index(1), QItemSelectionModel::Select);
    EXPECT_EQ(panel->log()->selectedText(), QStringLiteral("short\n") + huge);
}

// A line wraps at word boundaries, and a word wider than the panel (a compact JSON answer)
// anywhere, so every line shows whole within the panel's width.
TEST_F(LogTest, LongLinesWrapToTallerRows)
{
    model->log(QStringLiteral("short"));
    model->log(QStringLiteral("word ").repeated(100));
    model->log(QStringLiteral("x").repeated(500));
    panel->resize(400, 900);
    panel->show();
    pumpEvents();
    QListView *view = panel->log()->view();
    // Rows are newest first: row 2 is "short", row 1 the words and row 0 the unbroken run.
    const int shortRow = view->sizeHintForIndex(lines()->index(2)).height();
    EXPECT_GT(view->sizeHintForIndex(lines()->index(1)).height(), 3 * shortRow);
    EXPECT_GT(view->sizeHintForIndex(lines()->index(0)).height(), 3 * shortRow);
}

} // namespace
