/*
 * Mirrors the player's log as list rows with their display texts already prepared. When the log
 * changes, update compares it with the rows by entry id and tells the views only about lines added
 * at the top and dropped at the bottom. If the former first line is gone, the whole list is reset.
 * Every change to the rows stands between the matching begin and end calls, which views rely on to
 * keep their own state right.
 */
#include "devpanel/LogListModel.h"

#include "devpanel/PanelText.h"
#include "player/PlayerModel.h"

namespace vorn {

LogListModel::LogListModel(PlayerModel &model, QObject *parent)
    : QAbstractListModel(parent)
    , m_model(model)
{
    for (const LogEntry &entry : m_model.entries())
        m_rows.append(rowOf(entry));
    connect(&m_model, &PlayerModel::entriesChanged, this, &LogListModel::update);
}

LogListModel::Row LogListModel::rowOf(const LogEntry &entry)
{
    return Row { entry.id, timeOfDay(entry.at), shownText(entry.text), entry.text, entry.failed };
}

int LogListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, being a row, has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LogListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.shown;
    case Qt::ForegroundRole:
        // An empty variant leaves the colour to the view's palette.
        return row.failed ? QVariant(errorColor()) : QVariant();
    case TimeRole:
        return row.time;
    case FailedRole:
        return row.failed;
    default:
        return {};
    }
}

QString LogListModel::fullText(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).text : QString();
}

void LogListModel::update()
{
    const QList<LogEntry> &entries = m_model.entries();
    // The log only grows at the front and drops at the back: the lines before the one that was
    // first are new.
    qsizetype added = entries.size();
    if (!m_rows.isEmpty()) {
        const auto first = std::find_if(entries.cbegin(), entries.cend(),
            [&](const LogEntry &entry) { return entry.id == m_rows.front().id; });
        // The old first line's new position is the number of new lines. With rows c, b, a and a
        // log of e, d, c, b it is 2: e and d are inserted as rows 0 and 1, then row 4, the old a,
        // is removed.
        added = first - entries.cbegin();
        // Nothing shows how the old rows relate to the log now, as after it was emptied, so all
        // are replaced.
        if (first == entries.cend()) {
            beginResetModel();
            m_rows.clear();
            for (const LogEntry &entry : entries)
                m_rows.append(rowOf(entry));
            endResetModel();
            return;
        }
    }
    if (added > 0) {
        beginInsertRows({}, 0, int(added) - 1);
        QList<Row> fresh;
        fresh.reserve(added);
        for (qsizetype index = 0; index < added; ++index)
            fresh.append(rowOf(entries.at(index)));
        m_rows = fresh + m_rows;
        endInsertRows();
    }
    // The front already matches the log here, so the surplus can only be at the back.
    if (m_rows.size() > entries.size()) {
        beginRemoveRows({}, int(entries.size()), int(m_rows.size()) - 1);
        m_rows.resize(entries.size());
        endRemoveRows();
    }
}

} // namespace vorn
