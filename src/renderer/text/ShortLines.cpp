#include "renderer/text/ShortLines.h"

#include "renderer/text/EngineLayout.h"

#include <algorithm>

namespace vorn {

namespace {

// Glyphs on one short line: a word wider than a line of a card holds several.
constexpr int glyphsPerLine = 32;

} // namespace

ShortLines::ShortLines(
    const AttributedText &paragraph, const QFont &font, bool strikethrough, Qt::LayoutDirection direction)
{
    QTextLayout layout(paragraph.text, font, referenceDevice());
    setSpans(layout, paragraph, strikethrough);
    layout.setTextOption(engineOption(direction, QTextOption::WrapAnywhere));
    layout.beginLayout();
    double before = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setNumColumns(glyphsPerLine);
        m_starts.push_back(line.textStart());
        m_advanceBefore.push_back(before);
        // The advance of a line's glyphs leaves out what the ink of its last one passes; a line
        // that breaks after a soft hyphen also counts the hyphen, so it counts for nothing here.
        const int end = line.textStart() + line.textLength();
        if (end == 0 || paragraph.text.at(end - 1) != softHyphen)
            before += std::max(0.0, line.horizontalAdvance());
    }
    layout.endLayout();
    m_starts.push_back(int(paragraph.text.size()));
    m_advanceBefore.push_back(before);
}

double ShortLines::minimumAdvance(int start, int end) const
{
    const auto first = std::lower_bound(m_starts.begin(), m_starts.end(), start);
    const auto last = std::prev(std::upper_bound(m_starts.begin(), m_starts.end(), end));
    if (last <= first)
        return 0;
    return m_advanceBefore[std::size_t(last - m_starts.begin())]
        - m_advanceBefore[std::size_t(first - m_starts.begin())];
}

} // namespace vorn
