#pragma once

#include <cstddef>

namespace vorn {

// The memory that texts kept for later screens may hold, by their estimates; what passes it drops
// the texts used least recently.
//
// Measured in Release: the renderer's benchmark screen of 200 cards keeps 467 shaped texts of
// 2.3 MB and 124 cut parts of 31 KB; the board benchmark's 200 tiles keep 619 texts of 2.3 MB. A
// short label costs about 5 KB, a text of 16,800 characters 780 KB (46 bytes a character with its
// key), which a screen redrawn at every change of a growing transcript makes anew each time.
//
// The shaped texts' budget holds 14 such screens, about 6,800 labels, or 43 texts of 16,800
// characters; one of more than 730,000 characters is not kept. With it, 2,050 such long texts
// drawn one after another leave the resident set at 57 MB (1.5 GB when 2,000 texts were kept
// whatever their size), and 200,000 labels at 55 MB from the 20,000th on.
inline constexpr std::size_t keptTextMetricsBudget = std::size_t(32) << 20;
// A cut part is no longer than the line it ends; those of the benchmark screen cost 250 bytes each,
// so the budget holds 4,000 of them, 32 times what that screen cuts.
inline constexpr std::size_t keptCutWidthsBudget = std::size_t(1) << 20;

} // namespace vorn
