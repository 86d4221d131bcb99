#include "renderer/text/AttributedText.h"

#include <algorithm>

namespace vorn {

std::vector<AttributedText> splitText(const AttributedText &text, const std::vector<TextRange> &ranges)
{
    std::vector<AttributedText> parts;
    parts.reserve(ranges.size());
    for (const TextRange &range : ranges)
        parts.push_back({ text.text.mid(range.start, range.end - range.start), {} });
    // Each span goes to the ranges it reaches, found by halving: a text of many lines with a span
    // on each gives every part its own spans without going through all of them.
    for (const TextSpan &span : text.spans) {
        const int spanEnd = span.start + span.length;
        auto range = std::upper_bound(ranges.begin(), ranges.end(), span.start,
            [](int position, const TextRange &part) { return position < part.end; });
        for (; range != ranges.end() && range->start < spanEnd; ++range) {
            const int start = std::max(span.start, range->start), end = std::min(spanEnd, range->end);
            if (start >= end)
                continue;
            TextSpan part = span;
            part.start = start - range->start;
            part.length = end - start;
            parts[std::size_t(range - ranges.begin())].spans.push_back(std::move(part));
        }
    }
    return parts;
}

} // namespace vorn
