#pragma once

#include "renderer/text/ShapedParagraph.h"

#include <QTextLayout>
#include <memory>

namespace vorn::testing {

// A paragraph wrapped by the engine itself at `width`: where its lines break, how wide each is
// and where its glyphs are, which the paragraph's own lines must reproduce.
struct WrappedLayout
{
    std::unique_ptr<QTextLayout> layout;

    WrappedLayout(const AttributedText &text, const QFont &font, bool strikethrough, double width)
        : layout(std::make_unique<QTextLayout>(text.text, font, referenceDevice()))
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        option.setTextDirection(text.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        layout->setTextOption(option);
        layout->setFormats(formatsFor(text, font, strikethrough));
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setLeadingIncluded(true);
        }
        layout->endLayout();
    }

    int lineCount() const { return layout->lineCount(); }

    // Line `index` as the paragraph draws it: its trailing spaces left out, and ending in a hyphen
    // where it breaks after a soft hyphen.
    ShapedParagraph::Line line(int index) const
    {
        const QTextLine engine = layout->lineAt(index);
        const QString &text = layout->text();
        const int start = engine.textStart();
        int end = start + engine.textLength();
        while (end > start && text.at(end - 1).isSpace())
            --end;
        const bool hyphen = end < text.size() && end > start && text.at(end - 1) == QChar(0x00AD);
        return { start, end, hyphen };
    }

    // The glyphs of line `index` with its left edge at x = 0 and its baseline at y = `baseline`.
    std::vector<PlacedRun> glyphRuns(int index, double baseline) const
    {
        const QTextLine engine = layout->lineAt(index);
        const ShapedParagraph::Line drawn = line(index);
        return placedRuns(engine.glyphRuns(drawn.start, drawn.end - drawn.start),
            QPointF(-engine.naturalTextRect().left(), baseline - engine.ascent()));
    }
};

} // namespace vorn::testing
