#pragma once

#include "renderer/text/AttributedText.h"
#include "renderer/text/PlacedRun.h"

#include <QFont>
#include <vector>

namespace vorn {

// The hyphens of a paragraph's soft hyphens. A soft hyphen takes no room and draws nothing, but
// where a line breaks after it the line ends in a hyphen, as wide as the engine's and in the
// style of the soft hyphen's characters, as the engine's own wrapping shows it.
class SoftHyphens
{
public:
    SoftHyphens(const AttributedText &paragraph, const QFont &font, bool strikethrough);

    bool isSoftHyphen(int position) const;
    // Of the soft hyphen at `position`.
    double width(int position) const;
    // Placed with their left edge at x = 0 and their baseline at y = 0.
    const std::vector<PlacedRun> &glyphs(int position) const;

private:
    struct Hyphen
    {
        int style = 0;
        double width = 0;
        std::vector<PlacedRun> glyphs;
    };

    const Hyphen &at(int position) const;

    std::vector<int> m_positions;
    std::vector<std::size_t> m_hyphenOf; // index into m_hyphens for each position
    std::vector<Hyphen> m_hyphens; // one per style
};

} // namespace vorn
