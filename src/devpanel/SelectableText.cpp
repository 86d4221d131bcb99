/*
 * Keeps the whole text beside the possibly cut one in the document, and joins them again when a
 * selection is copied. setText() decides how much is shown and records where the cut lies;
 * selectedText() relies on that record. The height follows from the text, width and font, so a
 * change of any of these calls updateGeometry() to have the layout ask again.
 */
#include "devpanel/SelectableText.h"

#include "devpanel/PanelText.h"

#include <QEvent>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <cmath>

namespace vorn {

SelectableText::SelectableText(QWidget *parent, int maxLines)
    : QTextEdit(parent)
    , m_maxLines(maxLines)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::ClickFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(maxLines > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    viewport()->setAutoFillBackground(false);
    // Without a margin the document's height is the text's height, which heightForWidth() passes
    // on.
    document()->setDocumentMargin(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SelectableText::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Stored before the check below: two long texts that differ after the cut look the same, yet
    // copying must give the new one. The document and its selection then stay untouched.
    m_text = text;
    const QString shown = shownText(text);
    // A cut text is its first characters followed by the cut mark.
    m_shownPrefix = shown == text ? std::nullopt : std::optional(shown.size() - 1);
    if (shown == toPlainText())
        return;
    setPlainText(shown);
    updateGeometry();
}

QString SelectableText::selectedText() const
{
    // characterCount() includes the closing paragraph separator, so the last cursor position is
    // one less.
    const QTextCursor cursor = textCursor();
    QString selected = cursor.selection().toPlainText();
    // The document's last position is after the cut mark.
    if (m_shownPrefix && cursor.hasSelection() && cursor.selectionEnd() == document()->characterCount() - 1) {
        // The mark gives way to the hidden rest. With 1500 letters, 1000 are shown; selecting from
        // position 900 to the end gives 100 letters and then the other 500.
        selected.chop(1);
        selected += QStringView(m_text).sliced(*m_shownPrefix);
    }
    return selected;
}

QMimeData *SelectableText::createMimeDataFromSelection() const
{
    auto *copied = new QMimeData;
    copied->setText(selectedText());
    return copied;
}

int SelectableText::heightForWidth(int width) const
{
    // Lays the text out at that width on the document itself, which the widget lays out anew at
    // its own width when it is resized.
    QTextDocument *doc = document();
    // The document is shared with the display, so its width is put back after measuring.
    const qreal before = doc->textWidth();
    doc->setTextWidth(qMax(1, width - 2 * frameWidth()));
    qreal height = doc->size().height();
    if (m_maxLines > 0) {
        const qreal lines = QFontMetricsF(font()).lineSpacing() * m_maxLines;
        height = std::min(height, lines);
    }
    doc->setTextWidth(before);
    // Rounded up, as rounding down could clip the last line.
    return int(std::ceil(height)) + 2 * frameWidth();
}

QSize SelectableText::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 200;
    return { width, heightForWidth(width) };
}

QSize SelectableText::minimumSizeHint() const
{
    return { 1, QFontMetrics(font()).height() };
}

void SelectableText::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // A new width wraps the text differently and so needs another height.
    updateGeometry();
}

void SelectableText::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

} // namespace vorn
