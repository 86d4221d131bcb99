#pragma once

#include <QTextLine>
#include <vector>

namespace vorn {

// A run of one item in one font as the engine's painter draws it: where its pen starts, how far it
// goes, and whether the item is underlined or struck out.
struct PaintedItem
{
    double left = 0;
    double width = 0;
    bool underline = false;
    bool strikeOut = false;
};

// What the engine's painter draws of `line`, in the order it draws it: each item of the line that
// has glyphs, an item of several fonts once for each, from right to left in an item that reads
// that way. Found by drawing the line into a device that only records.
std::vector<PaintedItem> paintedItems(const QTextLine &line);

} // namespace vorn
