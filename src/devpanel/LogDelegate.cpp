/*
 * Measures and paints log rows whose text wraps to the width of the view, beside a time column.
 * The view asks sizeHint for a row's height and later calls paint, and both lay the text out
 * through layOut with the same fonts, time width and gap. These shared values must stay the same
 * in both, or the painted lines no longer fit the measured height. Nothing is cached, so each call
 * lays the text out again.
 */
#include "devpanel/LogDelegate.h"

#include "devpanel/LogListModel.h"
#include "devpanel/PanelText.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace vorn {

namespace {

constexpr int padding = 3;
constexpr int gap = 8;
// Below this width sizeHint does not lay the text out but answers with the height of one line.
constexpr int minTextWidth = 40;

} // namespace

LogDelegate::LogDelegate(QListView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

QFont LogDelegate::textFont() const
{
    return captionFont(m_view->font());
}

QFont LogDelegate::timeFont() const
{
    return monospaced(captionFont(m_view->font()));
}

// One fixed sample time sets the column width, so the texts of all rows start at the same x
// whatever digits their own times have.
int LogDelegate::timeWidth() const
{
    return QFontMetrics(timeFont())
        .horizontalAdvance(timeOfDay(QDateTime(QDate(2000, 1, 1), QTime(22, 58, 58))));
}

// Font and wrap mode are set before beginLayout because they decide the line breaks. QTextLayout
// does not stack lines itself, so each is placed below the one before: three lines of height 14
// sit at 0, 14 and 28, and the result is 42.
qreal LogDelegate::layOut(QTextLayout &layout, int width) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(textFont());
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A very narrow row can make the width zero or negative; at least one pixel is kept.
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

namespace {

// Line breaks in a log text start new lines in the layout, as they do in a label.
QString withLineBreaks(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

} // namespace

QSize LogDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // With a viewport of 300 and a time width of 50, the row has 294 inside its padding and the
    // text gets 294 - 50 - 8 = 236.
    const int width = m_view->viewport()->width() - 2 * padding;
    const int textWidth = width - timeWidth() - gap;
    const qreal oneLine = QFontMetricsF(timeFont()).height();
    // Before the view has its width, a long line would be laid out a few characters a line; the
    // view lays its rows out again once it is sized.
    if (textWidth < minTextWidth)
        return { width, int(std::ceil(oneLine)) + 2 * padding };
    QTextLayout layout(withLineBreaks(index.data(Qt::DisplayRole).toString()));
    const qreal height = layOut(layout, textWidth);
    // A row is never lower than its time, and rounding up keeps a fraction of a pixel from cutting
    // the last line.
    return { width, int(std::ceil(qMax(height, oneLine))) + 2 * padding };
}

void LogDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption fills in the text, so it is cleared after that call. The style then draws
    // the background and selection but not the text, which is drawn below.
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QRect area = option.rect.adjusted(padding, padding, -padding, -padding);
    QTextLayout layout(withLineBreaks(index.data(Qt::DisplayRole).toString()));
    // In a row as wide as the viewport this is the width sizeHint used, so the lines break at the
    // same places.
    layOut(layout, area.width() - timeWidth() - gap);
    // The time stands on the baseline of the text's first line.
    const qreal baseline
        = layout.lineCount() > 0 ? layout.lineAt(0).ascent() : QFontMetricsF(textFont()).ascent();

    painter->save();
    painter->setFont(timeFont());
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : option.palette.color(QPalette::PlaceholderText));
    painter->drawText(
        QPointF(area.left(), area.top() + baseline), index.data(LogListModel::TimeRole).toString());

    QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // The error colour wins over the selection's text colour, so a failed line stays recognisable
    // while selected.
    if (index.data(LogListModel::FailedRole).toBool())
        ink = errorColor();
    painter->setPen(ink);
    layout.draw(painter, QPointF(area.left() + timeWidth() + gap, area.top()));
    painter->restore();
}

} // namespace vorn
