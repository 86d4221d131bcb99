#pragma once

#include "renderer/text/AttributedText.h"

#include <QFont>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vorn {

class ShortLines;

// Which lines of a paragraph start with a word wider than the line. The engine's wrapping takes
// the first word of a line whole and, finding it wider than the line, lays the line out again a
// grapheme at a time: it measures the rest of a long word afresh for every line the word fills,
// and 256k digits took 13 s to wrap at the width of a card, 432 s at no width. Told beforehand,
// the engine lays such a line out a grapheme at a time at once, with the same result.
//
// Where a word ends is the engine's to say: its line breaking differs from a boundary finder's,
// which offers a break after every Hangul syllable where the engine breaks Korean only at spaces,
// and its breaks of Thai and Myanmar also fall where it cuts a long run into pieces to shape. So
// a line that may start with a long word is first laid out at no width, where the engine ends it
// after its first word: each long word is measured once, and then known for every line it fills.
class WideWords
{
public:
    // The line being made, laid out at no width and wrapped at words only: it ends after the
    // first word that the engine takes on it and the breakable white space that follows.
    struct FirstWord
    {
        int lineEnd = 0;
        double advance = 0; // of the word
    };
    using FirstBreak = std::function<FirstWord()>;

    struct Word
    {
        int start = 0;
        int end = 0;
        double advance = 0; // of the whole word, from where it starts on the line the engine ended it
    };

    // Of `paragraph`, which must outlive this.
    WideWords(const AttributedText &paragraph, const QFont &font, bool strikethrough,
        Qt::LayoutDirection direction);
    ~WideWords();
    WideWords(const WideWords &) = delete;
    WideWords &operator=(const WideWords &) = delete;

    // Whether the word that the engine's wrapping takes first on a line from `start` is certainly
    // wider than `width`, so that it would lay the line out again a grapheme at a time.
    bool startsWiderLine(int start, double width, const FirstBreak &firstBreak) const;

    // The word that the engine's wrapping takes first on a line from `start`, when it is longer
    // than a short word and so may be wider than a line; `firstBreak` is asked at most once a word.
    std::optional<Word> longWord(int start, const FirstBreak &firstBreak) const;

private:
    // The engine measures a word this long or shorter in less time than a grapheme's worth of
    // short lines takes to tell.
    static constexpr int shortWord = 64;
    // Short lines shape the paragraph again, which cost as much as measuring a word about 14 times
    // over (256k Hangul syllables): a word that fills fewer lines than this is left to the engine.
    static constexpr int fewLines = 24;

    // Where a word from `start` ends at the latest, scanning no further than `limit`: before a
    // breakable space or tab, after a tab or an object.
    int wordEndBefore(int start, int limit) const;

    const AttributedText &m_paragraph;
    QFont m_font;
    bool m_strikethrough;
    Qt::LayoutDirection m_direction;
    // The ends of the runs of breakable spaces, by their starts.
    std::vector<std::pair<int, int>> m_spaceRuns;
    // The last long word the engine ended: every line that starts inside it starts with its rest.
    mutable Word m_lastLongWord;
    // Made the first time a long word starts a line.
    mutable std::unique_ptr<ShortLines> m_shortLines;
};

} // namespace vorn
