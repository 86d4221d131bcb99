#pragma once

#include "renderer/text/AttributedText.h"

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <vector>

namespace vorn {

// A space that the engine hangs at the end of a line rather than starting the next one with.
bool isHangingSpace(QChar c);

// One paragraph laid out by the engine in short lines, so that a pen position or the glyphs of a
// part cost time in proportion to one short line rather than to the paragraph.
//
// The engine answers a pen position by adding up the advances from the start of the position's
// line, and from the start of the line's first run of one script and format (at most 4,096
// characters) to the line: asked of every position of 64,000 digits on one line it took 3.1 s;
// on short lines, 0.18 s. A short line holds at most 256 glyphs, and the engine ends it only
// where a line may break: it takes a run of spaces whole, so the text it shapes has a zero-width
// space after every 64 spaces of a run, which lets it break there and neither moves nor draws
// anything. It also has word joiners for soft hyphens, which the engine would show, with their
// width, where a short line ends after one: this paragraph shows a hyphen only where one of its
// own lines ends.
class ShortLines
{
public:
    // Lays the paragraph out in `direction`; `trailingSpaces` keeps the spaces that end a short
    // line in its width, where they would otherwise move the pen positions of a right-to-left
    // line.
    ShortLines(const AttributedText &paragraph, const QFont &font, bool strikethrough,
        Qt::LayoutDirection direction, bool trailingSpaces);
    ShortLines(const ShortLines &) = delete;
    ShortLines &operator=(const ShortLines &) = delete;

    int count() const { return int(m_starts.size()); }
    // The short line that holds the character at `position`; the paragraph's end is on its last.
    int lineAt(int position) const;
    int start(int line) const { return m_starts[std::size_t(line)]; }
    int end(int line) const;

    // The engine's pen position at `position` on `line`, which holds it.
    double cursorToX(int line, int position) const;
    // The glyphs of [from, to) of `line`, where the engine places them on it.
    QList<QGlyphRun> glyphRuns(int line, int from, int to) const;
    double lineAscent(int line) const;

    // Of the paragraph on one line.
    double ascent() const { return m_ascent; }
    double height() const { return m_height; }

private:
    // Where a paragraph position lies in the text the engine shapes.
    int shaped(int position) const;

    int m_length = 0;
    // Paragraph positions that a zero-width space stands before, found as the layout's text is
    // made, so declared before the layout.
    std::vector<int> m_spaceBreaks;
    QTextLayout m_layout;
    std::vector<int> m_starts; // paragraph position where each short line starts
    double m_ascent = 0;
    double m_height = 0;
};

} // namespace vorn
