#pragma once

#include "renderer/core/Geometry.h"
#include "renderer/text/AttributedText.h"

#include <QFont>
#include <QTextLayout>
#include <memory>

class QPaintDevice;
class QPainter;

namespace vorn {

// The device text is laid out against: 72 dots per inch, so a font's point size equals its size
// in layout points, whatever device the text is painted on later.
QPaintDevice *referenceDevice();

// Text broken into lines for one width: the lines that fit, and when the text had to be cut, a
// last line ending in "…".
class ShapedText
{
public:
    // `width` unbounded lays every paragraph on one line; `maxLines` below 1 counts as 1.
    ShapedText(const AttributedText &text, const QFont &font, bool strikethrough, double width, int maxLines);

    QSizeF size() const { return m_size; }
    double firstBaseline() const { return m_firstBaseline; }
    int lineCount() const { return int(m_lines.size()); }
    bool isTruncated() const { return m_truncated; }
    // The characters drawn on line `index`, "…" included.
    QString lineText(int index) const;

    // Draws the lines in `rect`, each aligned by `alignment` within the rectangle's width.
    void draw(QPainter &painter, const QRectF &rect, HorizontalAlignment alignment) const;

private:
    struct Line
    {
        QTextLayout *layout;
        int index;
        double top;
        double width;
    };

    std::unique_ptr<QTextLayout> m_body;
    std::unique_ptr<QTextLayout> m_tail;
    std::vector<Line> m_lines;
    QSizeF m_size;
    double m_firstBaseline = 0;
    bool m_truncated = false;
};

// Formats of the attributed spans over `font`.
QList<QTextLayout::FormatRange> formatsFor(const AttributedText &text, const QFont &font, bool strikethrough);

} // namespace vorn
