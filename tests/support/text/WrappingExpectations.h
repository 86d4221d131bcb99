#pragma once

#include "WrappingCheck.h"

#include <gtest/gtest.h>
#include <limits>

namespace vorn::testing {

// As many lines as a paragraph has.
constexpr int noLimit = std::numeric_limits<int>::max();

// A failure for each place where the player's lines of `check`'s paragraph, at `width` with at
// most `maxLines` lines, part from the engine's.
inline void expectNoDivergence(const WrappingCheck &check, double width, int maxLines)
{
    for (const QString &divergence : check.divergences(width, maxLines))
        ADD_FAILURE() << divergence.toStdString();
}

} // namespace vorn::testing
