#pragma once

#include "renderer/text/AttributedText.h"

#include <QFont>
#include <QTextLayout>

class QPaintDevice;

namespace vorn {

// The device text is laid out against: 72 dots per inch, so a font's point size equals its size
// in layout points, whatever device the text is painted on later.
QPaintDevice *referenceDevice();

// Formats of the attributed spans over `font`.
QList<QTextLayout::FormatRange> formatsFor(const AttributedText &text, const QFont &font, bool strikethrough);

constexpr QChar softHyphen(0x00AD);

// A white space that the engine breaks a line at, which a no-break space is not.
inline bool isBreakableSpace(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

// The width of a line that never wraps: QTextLayout's fixed-point lengths overflow far below
// infinity.
constexpr double widestLine = 1.0e6;

// How every text is handed to the engine: in the font's design metrics, in `direction`, wrapped
// by `wrapMode`.
QTextOption engineOption(Qt::LayoutDirection direction, QTextOption::WrapMode wrapMode);

// The direction in which the engine lays out a paragraph on its own: that of its first letter
// that sets one.
Qt::LayoutDirection paragraphDirection(const QString &text);

// Gives `layout`, made of `text` in a font against the reference device, the formats of the text's
// spans, and keeps its shaping from one layout to the next.
void setSpans(QTextLayout &layout, const AttributedText &text, bool strikethrough);

// Lays `line` of `layout` out at no width, wrapped at words only, and gives where it ends: after
// the first word that the engine's wrapping takes on it, and the breakable white space after
// that. The line is to be laid out again before it is used.
int endAtNoWidth(QTextLayout &layout, QTextLine &line, Qt::LayoutDirection direction);

// Lays `layout` out, its formats already set, as one line that never wraps; the line lives as
// long as the layout.
QTextLine layOutOnOneLine(QTextLayout &layout, Qt::LayoutDirection direction = Qt::LeftToRight);

} // namespace vorn
