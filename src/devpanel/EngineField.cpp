#include "devpanel/EngineField.h"

#include "devpanel/PanelText.h"
#include "devpanel/PresetEdit.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

namespace vorn {

namespace {

constexpr int minLines = 2;
constexpr int maxLines = 4;

} // namespace

EngineField::EngineField(PlayerModel &model, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_model(model)
{
    setFont(monospaced(captionFont(font())));
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &EngineField::write);
    refresh();
}

void EngineField::refresh()
{
    const QString text = m_model.preset().engineUserAgent;
    if (toPlainText() == text)
        return;
    const QSignalBlocker quiet(this);
    setPlainText(text);
    updateGeometry();
}

void EngineField::write()
{
    const QString text = toPlainText();
    if (text != m_model.preset().engineUserAgent)
        editPreset(m_model, [&](DevicePreset &preset) { preset.engineUserAgent = text; });
    updateGeometry();
}

int EngineField::shownLines() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && lines < maxLines; block = block.next())
        lines += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    return std::clamp(lines, minLines, maxLines);
}

QSize EngineField::sizeHint() const
{
    // A line of the text layout is a little taller than the font's line spacing; one more pixel
    // per line keeps the last line from being cut.
    const int text = (fontMetrics().lineSpacing() + 1) * shownLines();
    const int chrome = 2 * (frameWidth() + int(std::ceil(document()->documentMargin())));
    return { QPlainTextEdit::sizeHint().width(), text + chrome };
}

void EngineField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // The line count depends on the width the text wraps at.
    updateGeometry();
}

} // namespace vorn
