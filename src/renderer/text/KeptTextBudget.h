#pragma once

#include <cstddef>

namespace vorn {

// The memory that texts kept for later screens may hold, by their estimates; what passes it drops
// the texts used least recently. A shaped text is weighed again each time it keeps the lines of
// another width: at no width and a few points wide a line holds a word or a grapheme.
//
// Measured in Release: the renderer's benchmark screen of 200 cards keeps 467 shaped texts of
// 2.5 MB and 124 cut parts of 31 KB; the board benchmark's 200 tiles keep 619 texts of 3.1 MB. A
// short label weighs about 4 KB with its key; a text of 16,800 characters 760 KB (45 bytes a
// character) laid out in a card, and 1.8 MB once also counted at no width and squeezed to 17 and
// to no width in a row, which a screen redrawn at every change of a growing transcript makes anew
// each time. A text holds 0.87 to 1.27 times its weight, whatever its kind and widths (up to 3.8
// times when it kept the weight it had when first shaped).
//
// The shaped texts' budget holds 12 such screens, about 8,600 labels, or 42 texts of 16,800
// characters in a card (17 used at every width); one of more than 740,000 characters is not kept.
// With it, 2,050 such long texts drawn one after another leave the resident set at 55 MB in a
// card and 59 MB at every width (1.5 GB when 2,000 texts were kept whatever their size, 108 MB
// when a text kept the weight it had when first shaped), and 200,000 labels at 54 MB from the
// 20,000th on. An hour of live drawings of new texts, ten a second (bench/LiveSoak.cpp), keeps
// malloc's bytes in use at 39 to 43 MB from the first minute (68 to 72 MB while texts kept their
// first weight).
inline constexpr std::size_t keptTextMetricsBudget = std::size_t(32) << 20;
// A cut part is no longer than the line it ends; those of the benchmark screen cost 250 bytes each,
// so the budget holds 4,000 of them, 32 times what that screen cuts.
inline constexpr std::size_t keptCutWidthsBudget = std::size_t(1) << 20;

} // namespace vorn
