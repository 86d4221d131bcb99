#include "renderer/text/SoftHyphens.h"

#include "renderer/text/ShapedParagraph.h"

#include <QTextLayout>
#include <algorithm>

namespace vorn {

namespace {

constexpr QChar softHyphen(0x00AD);

// What of a character's spans changes how its hyphen looks.
int styleOf(const AttributedText &character)
{
    int style = 0;
    for (const TextSpan &span : character.spans)
        style |= int(span.strong) | int(span.emphasis) << 1 | int(span.code) << 2
            | int(span.strikethrough) << 3 | int(!span.link.isEmpty()) << 4;
    return style;
}

} // namespace

SoftHyphens::SoftHyphens(const AttributedText &paragraph, const QFont &font, bool strikethrough)
{
    std::vector<TextRange> ranges;
    for (qsizetype i = 0; i < paragraph.text.size(); ++i) {
        if (paragraph.text.at(i) == softHyphen) {
            m_positions.push_back(int(i));
            ranges.push_back({ int(i), int(i) + 1 });
        }
    }
    for (const AttributedText &character : splitText(paragraph, ranges)) {
        const int style = styleOf(character);
        auto known = std::find_if(
            m_hyphens.begin(), m_hyphens.end(), [&](const Hyphen &hyphen) { return hyphen.style == style; });
        if (known == m_hyphens.end()) {
            // The engine shows a soft hyphen that ends its text.
            QTextLayout layout(character.text, font, referenceDevice());
            layout.setFormats(formatsFor(character, font, strikethrough));
            const QTextLine line = layOutOnOneLine(layout);
            m_hyphens.push_back({ style, line.horizontalAdvance(),
                placedRuns(line.glyphRuns(), QPointF(0, -line.ascent())) });
            known = std::prev(m_hyphens.end());
        }
        m_hyphenOf.push_back(std::size_t(known - m_hyphens.begin()));
    }
}

bool SoftHyphens::isSoftHyphen(int position) const
{
    return std::binary_search(m_positions.begin(), m_positions.end(), position);
}

const SoftHyphens::Hyphen &SoftHyphens::at(int position) const
{
    const auto found = std::lower_bound(m_positions.begin(), m_positions.end(), position);
    return m_hyphens[m_hyphenOf[std::size_t(found - m_positions.begin())]];
}

double SoftHyphens::width(int position) const
{
    return at(position).width;
}

const std::vector<PlacedRun> &SoftHyphens::glyphs(int position) const
{
    return at(position).glyphs;
}

} // namespace vorn
