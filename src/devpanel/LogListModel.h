#pragma once

#include "player/LogEntry.h"

#include <QAbstractListModel>
#include <QList>

namespace vorn {

class PlayerModel;

// The player's log for a list view, newest first. A new line is inserted as one row at the top
// and the lines the log dropped are removed at the bottom, so a view keeps its other rows as
// they were instead of laying out two hundred lines again.
class LogListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        TimeRole = Qt::UserRole + 1, // the time of day as text
        FailedRole, // bool
    };

    explicit LogListModel(PlayerModel &model, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    // Qt::DisplayRole: the text, cut to what a row can show; Qt::ForegroundRole: the error
    // colour for a failed line; TimeRole; FailedRole.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The text of a line as the log holds it, for copying.
    QString fullText(int row) const;

private:
    struct Row
    {
        QUuid id;
        QString time;
        QString shown;
        QString text;
        bool failed = false;
    };
    static Row rowOf(const LogEntry &entry);
    void update();

    PlayerModel &m_model;
    QList<Row> m_rows;
};

} // namespace vorn
