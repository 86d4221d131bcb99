#pragma once

#include "renderer/text/AttributedText.h"
#include "renderer/text/InlineMarkdown.h"

#include <vector>

namespace vorn::testing {

// A paragraph and the widths to lay it out at.
struct DirectionSample
{
    const char *name;
    AttributedText text;
    std::vector<double> widths;
    bool strikethrough = false;
};

// Paragraphs of both directions, with what moves glyphs about in them: digits that read right to
// left, runs of both directions in one line, an Arabic word broken across lines, marks and
// ligatures, tabs, soft hyphens, a fallback font under a link, and decorated right-to-left runs.
inline std::vector<DirectionSample> directionSamples()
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

} // namespace vorn::testing
