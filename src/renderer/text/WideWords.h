#pragma once

#include "renderer/text/AttributedText.h"

#include <QFont>
#include <memory>
#include <vector>

namespace vorn {

class ShortLines;

// Which lines of a paragraph start with a word wider than the line. The engine's wrapping takes
// the first word of a line whole and, finding it wider than the line, lays the line out again a
// grapheme at a time: it measures the rest of a long word afresh for every line the word fills,
// and 256k digits took 13 s to wrap at the width of a card, 432 s at no width. Told beforehand,
// the engine lays such a line out a grapheme at a time at once, with the same result.
class WideWords
{
public:
    // Of `paragraph`, which must outlive this.
    WideWords(const AttributedText &paragraph, const QFont &font, bool strikethrough,
        Qt::LayoutDirection direction);
    ~WideWords();
    WideWords(const WideWords &) = delete;
    WideWords &operator=(const WideWords &) = delete;

    // Whether the word that the engine's wrapping takes first on a line from `start` is certainly
    // wider than `width`, so that it would lay the line out again a grapheme at a time.
    bool startsWiderLine(int start, double width) const;

private:
    // The engine measures a word this long or shorter in less time than a grapheme's worth of
    // short lines takes to tell.
    static constexpr int shortWord = 64;

    const AttributedText &m_paragraph;
    QFont m_font;
    bool m_strikethrough;
    Qt::LayoutDirection m_direction;
    // Where the engine's wrapping may end a word, ascending: before a breakable space or tab, after
    // a tab or an object, and at every line-break opportunity.
    std::vector<int> m_wordEnds;
    // The ends of the runs of breakable spaces, by their starts.
    std::vector<std::pair<int, int>> m_spaceRuns;
    // Made the first time a long word starts a line.
    mutable std::unique_ptr<ShortLines> m_shortLines;
};

} // namespace vorn
