#pragma once

#include "renderer/text/AttributedText.h"
#include "renderer/text/InlineMarkdown.h"

#include <vector>

namespace vorn::testing {

// A paragraph and the widths to lay it out at.
struct ParagraphSample
{
    const char *name;
    AttributedText text;
    std::vector<double> widths;
    bool strikethrough = false;
};

// Paragraphs of both directions, with what moves glyphs about in them: digits that read right to
// left, runs of both directions in one line, an Arabic word broken across lines, marks and
// ligatures, tabs, soft hyphens, a fallback font under a link, and decorated right-to-left runs.
inline std::vector<ParagraphSample> directionSamples()
{
    const auto repeated = [](const char *unit, int times) {
        return AttributedText::plain(QString::fromUtf8(unit).repeated(times));
    };
    return {
        { "Arabic-Indic digits", repeated("٠١٢ ٣٤٥ ٦٧٨", 1), { 40, 300 } },
        { "Arabic-Indic digits in a Latin sentence", repeated("Call ١٢٣ - ٤٥٦ now ", 12), { 100, 200 } },
        { "Hebrew with Latin words and digits", repeated("שלום world 42 עולם, (test) 3.14 ", 8),
            { 150, 400 } },
        { "Arabic with lam-alef and vowel marks", repeated("لا إله إلا الله مُحَمَّدٌ رَسُولُ ", 8), { 120, 300 } },
        { "a long Arabic word", repeated("بسمالرحمن", 40), { 80, 150 } },
        { "tabs in mixed text", repeated("ab שלום\tcd\tעולם ef\t", 10), { 235, 120 } },
        { "tabs on wrapped lines", repeated("ab xyz\tcd\tqrs ef\t", 10), { 235, 120 } },
        { "soft hyphens", repeated("re\u00ADport\u00ADing words here ", 6), { 30, 45, 80 } },
        { "a fallback font's glyph under a link",
            inlineMarkdown(QString::fromUtf8("See [the link 𝐀](u) and then some words. ").repeated(4)),
            { 150, 300 } },
        { "a struck right-to-left run", repeated("שלום עולם ", 12), { 120, 300 }, true },
        { "a link over Hebrew words",
            inlineMarkdown(QString::fromUtf8("[שלום עולם](u) and more ").repeated(6)), { 130, 400 } },
    };
}

// Lines that end in a soft hyphen before white space that a joiner extends. The engine ends a line
// before its breakable spaces and what joins them: a joiner or a mark on a space, and all that no
// line may break from after a joiner, which it then draws nowhere; it shows the hyphen before
// them. After the joiner come emoji of the planes beyond the first, or signs of the first (a
// heart, the female sign), which no test of surrogates and marks alone counts in; a colour emoji
// font draws a sequence as one glyph, DejaVu each part.
inline std::vector<ParagraphSample> joinedWhiteSamples()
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
