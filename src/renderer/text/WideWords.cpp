#include "renderer/text/WideWords.h"

#include "renderer/text/EngineLayout.h"
#include "renderer/text/ShortLines.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>

namespace vorn {

namespace {

constexpr QChar tab(u'\t');

// A character that the engine takes onto a line on its own, at once: a tab, an object.
bool isTakenAlone(QChar c)
{
    return c == tab || c == QChar::ObjectReplacementCharacter;
}

} // namespace

WideWords::WideWords(
    const AttributedText &paragraph, const QFont &font, bool strikethrough, Qt::LayoutDirection direction)
    : m_paragraph(paragraph)
    , m_font(font)
    , m_strikethrough(strikethrough)
    , m_direction(direction)
{
    const QString &text = paragraph.text;
    const int length = int(text.size());
    QTextBoundaryFinder opportunities(QTextBoundaryFinder::Line, text);
    qsizetype opportunity = opportunities.toNextBoundary();
    for (int i = 1; i <= length; ++i) {
        while (opportunity >= 0 && opportunity < i)
            opportunity = opportunities.toNextBoundary();
        if (i == length || opportunity == i || isBreakableSpace(text.at(i)) || isTakenAlone(text.at(i - 1)))
            m_wordEnds.push_back(i);
    }
    const auto isSpaceOfARun = [](QChar c) { return isBreakableSpace(c) && c != tab; };
    for (int i = 0; i < length;) {
        if (!isSpaceOfARun(text.at(i))) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < length && isSpaceOfARun(text.at(i)))
            ++i;
        m_spaceRuns.emplace_back(start, i);
    }
}

WideWords::~WideWords() = default;

bool WideWords::startsWiderLine(int start, double width) const
{
    // The spaces that start a line (the paragraph's first, or one after a run of spaces wider than
    // a line) go onto it with its first word. A tab or an object goes onto it alone, and what
    // follows is measured as on any line.
    const auto run = std::upper_bound(m_spaceRuns.begin(), m_spaceRuns.end(), std::pair(start, INT_MAX));
    if (run != m_spaceRuns.begin() && std::prev(run)->second > start)
        start = std::prev(run)->second;
    if (start >= int(m_paragraph.text.size()) || isTakenAlone(m_paragraph.text.at(start)))
        return false;
    const auto end = std::upper_bound(m_wordEnds.begin(), m_wordEnds.end(), start);
    if (end == m_wordEnds.end() || *end - start <= shortWord)
        return false;
    if (!m_shortLines)
        m_shortLines = std::make_unique<ShortLines>(m_paragraph, m_font, m_strikethrough, m_direction);
    return m_shortLines->minimumAdvance(start, *end) > width;
}

} // namespace vorn
