#pragma once

#include "renderer/text/ShapedParagraph.h"

#include <QTextLayout>
#include <memory>

namespace vorn::testing {

// A paragraph on one line of the engine, as wide as any text may be: the pen positions and the
// glyphs a paragraph's layout must reproduce. Asking it a position costs time in proportion to
// the paragraph, so it serves texts of a few thousand characters.
struct OneLineLayout
{
    std::unique_ptr<QTextLayout> layout;
    QTextLine line;

    OneLineLayout(const AttributedText &text, const QFont &font, bool strikethrough)
        : layout(std::make_unique<QTextLayout>(text.text, font, referenceDevice()))
    {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setUseDesignMetrics(true);
        layout->setTextOption(option);
        layout->setFormats(formatsFor(text, font, strikethrough));
        layout->beginLayout();
        line = layout->createLine();
        line.setLineWidth(1.0e6);
        line.setLeadingIncluded(true);
        layout->endLayout();
    }

    double x(int position) const { return line.cursorToX(position) - line.cursorToX(0); }

    // The glyphs of [start, end) with `start` at x = 0 and the baseline at y = `baseline`.
    std::vector<PlacedRun> glyphRuns(int start, int end, double baseline) const
    {
        return placedRuns(line.glyphRuns(start, end - start), QPointF(-x(start), baseline - line.ascent()));
    }
};

} // namespace vorn::testing
