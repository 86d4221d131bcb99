/*
 * Prepares text for Qt's layout engine, so that the callers share one device, one set of formats
 * and one set of options. A caller makes a layout against the device, gives it its spans, then
 * lays it out on one line or probes where its first word ends. Both of those replace the layout's
 * text option, so a caller that wraps otherwise must set its own again.
 */
#include "renderer/text/EngineLayout.h"

#include <QImage>
#include <algorithm>
#include <cmath>

namespace vorn {

QPaintDevice *referenceDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 dots an inch over 0.0254 m an inch is 2834.6, rounded to 2835, which Qt turns back
        // into 72 dots per inch.
        const int dotsPerMeter = int(std::lround(72 / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QList<QTextLayout::FormatRange> formatsFor(const AttributedText &text, const QFont &font, bool strikethrough)
{
    QList<QTextLayout::FormatRange> formats;
    if (strikethrough) {
        QTextCharFormat format;
        format.setFontStrikeOut(true);
        formats.append({ 0, int(text.text.size()), format });
    }
    for (const TextSpan &span : text.spans) {
        QTextCharFormat format;
        // Bold is a floor, not a fixed weight: a font of weight 400 goes up to 700, while one of
        // 900 stays at 900 rather than getting lighter.
        if (span.strong)
            format.setFontWeight(std::max(int(QFont::Bold), int(font.weight())));
        if (span.emphasis)
            format.setFontItalic(true);
        if (span.code) {
            format.setFontFamilies(QStringList { QStringLiteral("monospace") });
            format.setFontStyleHint(QFont::Monospace);
            format.setFontFixedPitch(true);
        }
        // Repeated from the format over the whole text, so that a span stays struck out however
        // overlapping ranges are merged.
        if (span.strikethrough || strikethrough)
            format.setFontStrikeOut(true);
        if (!span.link.isEmpty())
            format.setFontUnderline(true);
        formats.append({ span.start, span.length, format });
    }
    return formats;
}

QTextOption engineOption(Qt::LayoutDirection direction, QTextOption::WrapMode wrapMode)
{
    QTextOption option;
    option.setWrapMode(wrapMode);
    option.setUseDesignMetrics(true);
    // Given rather than left to the engine, which otherwise looks for the first letter that sets
    // a direction at every question, through the whole of a text of digits.
    option.setTextDirection(direction);
    return option;
}

// A text without such a letter, such as "123" or an empty one, counts as left to right.
Qt::LayoutDirection paragraphDirection(const QString &text)
{
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

void setSpans(QTextLayout &layout, const AttributedText &text, bool strikethrough)
{
    // The weight floor comes from the layout's own font, which must therefore be set before this
    // call.
    layout.setFormats(formatsFor(text, layout.font(), strikethrough));
    layout.setCacheEnabled(true);
}

int endAtNoWidth(QTextLayout &layout, QTextLine &line, Qt::LayoutDirection direction)
{
    layout.setTextOption(engineOption(direction, QTextOption::WordWrap));
    line.setLineWidth(0);
    // The length counts trailing spaces: "ab cd" from 0 gives 3.
    return line.textStart() + line.textLength();
}

QTextLine layOutOnOneLine(QTextLayout &layout, Qt::LayoutDirection direction)
{
    layout.setTextOption(engineOption(direction, QTextOption::NoWrap));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(widestLine);
    line.setLeadingIncluded(true);
    layout.endLayout();
    return line;
}

} // namespace vorn
