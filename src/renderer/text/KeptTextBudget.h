#pragma once

#include <cstddef>

namespace vorn {

// The memory that texts kept for later screens may hold, by their weights; what passes it drops
// the texts used least recently. The texts of the screen on show are its own and count here only
// while kept for later (TextMetricsCache). A shaped text is weighed again each time it keeps the
// lines of another width: at no width and a few points wide a line holds a word or a grapheme.
//
// Measured in Release: the renderer's benchmark screen of 200 cards keeps 467 shaped texts of
// 2.5 MB and 124 cut parts of 31 KB; the board benchmark's 200 tiles keep 619 texts of 3.1 MB. A
// short label weighs about 4 KB with its key; a text of 16,800 characters 760 KB (45 bytes a
// character) laid out in a card, 1.6 MB in a row beside a label, where a stack counts its lines
// at no width, and 1.8 MB once also squeezed to 17 and to no width. A text holds 0.87 to 1.27
// times its weight, whatever its kind and widths.
//
// The budget holds a board of 40 rows of such texts beside their labels (63 MiB), about what the
// cache really held while a text kept the weight it had when first shaped: 32 MiB of those
// weights held 42 such texts, 70 MB, and a cycle of cards that showed them all found them kept;
// at 32 MiB of true weights it held 20. It holds 84 long texts in a card, 34 used at every width,
// 17,000 labels or 26 screens of 200 cards; one of more than about 1,490,000 characters is not
// kept. Full, it holds what it counts: malloc's bytes in use grew by 61 MiB for 2,050 long texts
// drawn one after another in a card, 67 MiB at every width and 64 MiB for 200,000 labels. Their
// resident set peaked at 85, 91 and 87 MB (55, 60 and 54 MB at 32 MiB; 55 and 108 MB for the
// long texts while a text kept its first weight). An hour of live drawings of new texts, ten a
// second (bench/LiveSoak.cpp), keeps malloc's bytes in use at 71 to 75 MB from the first minute,
// beside 62.5 to 64 MiB of kept texts (39 to 43 MB beside 30.4 to 32 at 32 MiB).
inline constexpr std::size_t keptTextMetricsBudget = std::size_t(64) << 20;
// A cut part is no longer than the line it ends; those of the benchmark screen cost 250 bytes each,
// so the budget holds 4,000 of them, 32 times what that screen cuts.
inline constexpr std::size_t keptCutWidthsBudget = std::size_t(1) << 20;

} // namespace vorn
