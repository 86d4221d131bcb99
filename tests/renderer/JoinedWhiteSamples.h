#pragma once

#include "renderer/text/AttributedText.h"

#include <vector>

namespace vorn::testing {

// A paragraph and the widths to lay it out at.
struct JoinedWhiteSample
{
    const char *name;
    AttributedText text;
    std::vector<double> widths;
};

// Lines that end in a soft hyphen before white space that a joiner extends. The engine ends a line
// before its breakable spaces and what joins them: a joiner or a mark on a space, and all that no
// line may break from after a joiner, which it then draws nowhere; it shows the hyphen before
// them. After the joiner come emoji of the planes beyond the first, or signs of the first (a
// heart, the female sign), which no test of surrogates and marks alone counts in; a colour emoji
// font draws a sequence as one glyph, DejaVu each part.
inline std::vector<JoinedWhiteSample> joinedWhiteSamples()
{
    const auto plain = [](const char *text) { return AttributedText::plain(QString::fromUtf8(text)); };
    return {
        { "a space that a joiner extends", plain("abcdefghij\u00AD \u200D next"), { 0, 50, 70, 91 } },
        { "spaces that joiners extend", plain("abc\u00AD \u200D \u200D def"), { 0, 91 } },
        { "a space, a joiner and the rainbow flag, before a word",
            plain("abcdefghij\u00AD \u200D\U0001F3F3\uFE0F\u200D\U0001F308 next"), { 0, 50, 91 } },
        { "a space, a joiner and the rainbow flag", plain("abc\u00AD \u200D\U0001F3F3\uFE0F\u200D\U0001F308"),
            { 0, 20, 40, 91 } },
        { "a space, a joiner and the transgender flag, which ends in a sign",
            plain("abc\u00AD \u200D\U0001F3F3\uFE0F\u200D\u26A7\uFE0F"), { 0, 20, 40, 91 } },
        { "a space, a joiner and a heart", plain("abc\u00AD \u200D\u2764\uFE0F def"), { 0, 20, 40, 91 } },
        { "a space, a joiner and the female sign", plain("abc\u00AD \u200D\u2640\uFE0F def"),
            { 0, 20, 40, 91 } },
        { "a space, a joiner and a woman running", plain("abc\u00AD \u200D\U0001F3C3\u200D\u2640\uFE0F def"),
            { 0, 20, 40, 91 } },
    };
}

} // namespace vorn::testing
