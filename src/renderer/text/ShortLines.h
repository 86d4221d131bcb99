#pragma once

#include "renderer/text/AttributedText.h"

#include <QFont>
#include <vector>

namespace vorn {

// A paragraph laid out by the engine in short lines of a few graphemes each, whose advances bound
// from below the advance of any word that holds them: enough to tell a word that is certainly
// wider than a line without measuring it position by position.
class ShortLines
{
public:
    ShortLines(const AttributedText &paragraph, const QFont &font, bool strikethrough,
        Qt::LayoutDirection direction);

    // No more than the engine's advance of the characters [start, end) of one word (no breakable
    // space or tab among them): the advances of the short lines that lie wholly inside it.
    double minimumAdvance(int start, int end) const;

private:
    std::vector<int> m_starts; // of each short line, and the paragraph's end after them
    std::vector<double> m_advanceBefore; // the advances of the short lines before each start
};

} // namespace vorn
