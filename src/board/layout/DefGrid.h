#pragma once

#include "board/node/DefNodeView.h"

#include <vector>

namespace vorn {

// Board nodes in as many equal columns as the offered width allows: a column is at least
// `minimum` wide and columns and rows are `spacing` apart. Cells take their column's width and
// stand at its top-leading corner; a row is as high as its tallest cell, and tiles inside stretch
// to it. A short last row leaves its remaining columns empty.
struct DefGrid
{
    static constexpr double defaultMinimum = 160;
    // Column counts come from server numbers ("minimum": 1e-9 would ask for billions); beyond this
    // many a column is narrower than any content anyway.
    static constexpr double maxColumns = 1000;

    double minimum = defaultMinimum;
    double spacing = defaultSpacing;
    std::vector<JSONValue> children;
    // The grid node's view: its row, context and scheme are the cells'.
    DefNodeView view;

    View body() const;

    // max(1, ⌊(width + spacing) ÷ (minimum + spacing)⌋), bounded by maxColumns; one column when
    // the ratio is not a finite number.
    static int columns(double width, double minimum, double spacing);
};

} // namespace vorn
