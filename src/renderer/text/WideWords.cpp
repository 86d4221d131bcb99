#include "renderer/text/WideWords.h"

#include "renderer/text/EngineLayout.h"
#include "renderer/text/ShortLines.h"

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

int WideWords::wordEndBefore(int start, int limit) const
{
    const QString &text = m_paragraph.text;
    limit = std::min(limit, int(text.size()));
    for (int i = start + 1; i < limit; ++i) {
        if (isBreakableSpace(text.at(i)) || isTakenAlone(text.at(i - 1)))
            return i;
    }
    return limit;
}

std::optional<WideWords::Word> WideWords::longWord(int start, const FirstBreak &firstBreak) const
{
    // The spaces that start a line (the paragraph's first, or one after a run of spaces wider than
    // a line) go onto it with its first word. A tab or an object goes onto it alone, and what
    // follows is measured as on any line.
    const int lineStart = start;
    const auto run = std::upper_bound(m_spaceRuns.begin(), m_spaceRuns.end(), std::pair(start, INT_MAX));
    if (run != m_spaceRuns.begin() && std::prev(run)->second > start)
        start = std::prev(run)->second;
    if (start >= int(m_paragraph.text.size()) || isTakenAlone(m_paragraph.text.at(start)))
        return std::nullopt;
    int end = 0;
    if (start >= m_lastLongWord.start && start < m_lastLongWord.end) {
        end = m_lastLongWord.end;
    } else {
        if (wordEndBefore(start, start + shortWord + 1) - start <= shortWord)
            return std::nullopt;
        // Laid out at no width, a line that starts with spaces holds them alone: the word after
        // them is not asked for, and such a line is left to the engine.
        if (start != lineStart)
            return std::nullopt;
        const FirstWord first = firstBreak();
        end = wordEndBefore(start, first.lineEnd);
        if (end - start > shortWord)
            m_lastLongWord = { start, end, first.advance };
    }
    if (end - start <= shortWord)
        return std::nullopt;
    return Word { start, end, m_lastLongWord.advance };
}

bool WideWords::startsWiderLine(int start, double width, const FirstBreak &firstBreak) const
{
    const std::optional<Word> word = longWord(start, firstBreak);
    if (!word || word->advance < fewLines * width)
        return false;
    if (!m_shortLines)
        m_shortLines = std::make_unique<ShortLines>(m_paragraph, m_font, m_strikethrough, m_direction);
    return m_shortLines->minimumAdvance(word->start, word->end) > width;
}

} // namespace vorn
