#pragma once

#include <QGroupBox>

class QListView;

namespace vorn {

class LogListModel;
class PlayerModel;

// "Log": the player's log, newest first, failed lines in the error colour. Selected lines are
// copied whole with the copy key or the context menu.
class LogSection : public QGroupBox
{
    Q_OBJECT

public:
    explicit LogSection(PlayerModel &model, QWidget *parent = nullptr);

    QListView *view() const { return m_view; }
    LogListModel *lines() const { return m_lines; }

    // The texts of the selected lines, top to bottom, one a line.
    QString selectedText() const;

private:
    LogListModel *m_lines;
    QListView *m_view;
};

} // namespace vorn
