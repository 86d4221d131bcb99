#pragma once

#include <QStyledItemDelegate>

class QListView;
class QTextLayout;

namespace vorn {

// Draws a log line: its time in the secondary colour, then its text, wrapped to the view's
// width, in the error colour when the line failed.
class LogDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LogDelegate(QListView *view);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont textFont() const;
    QFont timeFont() const;
    int timeWidth() const;
    // Lays the text out at the width left of the time; gives its height.
    qreal layOut(QTextLayout &layout, int width) const;

    QListView *m_view;
};

} // namespace vorn
