#include "renderer/text/AttributedText.h"

#include <algorithm>

namespace vorn {

AttributedText sliceText(const AttributedText &text, int from, int length)
{
    AttributedText part { text.text.mid(from, length), {} };
    for (const TextSpan &span : text.spans) {
        const int start = std::max(span.start, from), end = std::min(span.start + span.length, from + length);
        if (start < end) {
            TextSpan moved = span;
            moved.start = start - from;
            moved.length = end - start;
            part.spans.push_back(moved);
        }
    }
    return part;
}

} // namespace vorn
