#pragma once

#include "renderer/core/Geometry.h"
#include "renderer/node/LayoutNode.h"

#include <map>
#include <vector>

namespace vorn {

struct GridStyle
{
    // Where a cell sits in its cell rectangle.
    Alignment alignment = Alignment::center();
    double horizontalSpacing = 8;
    double verticalSpacing = 8;
    // Column index to the horizontal alignment of every cell in that column.
    std::map<int, HorizontalAlignment> columnAlignments {};
};

// Cells in rows and columns. A column is as wide as its widest cell; columns share the offered
// width as a stack's children do (least flexible first, each an equal share of what is left), so
// cells that take all they are offered split the width evenly. A row is as high as its tallest
// cell and its padding. A row marked as spanning holds one view across all columns (a divider, a
// caption). A grid without columns is as wide as its spanning rows.
//
// Subviews come row by row: a row's background, when it has one, then its cells.
class GridLayout : public Layout
{
public:
    struct Row
    {
        int cells = 0;
        bool spansAllColumns = false;
        double top = 0;
        double bottom = 0;
        bool hasBackground = false;
    };

    GridLayout(GridStyle style, std::vector<Row> rows);

    QSizeF sizeThatFits(const ProposedSize &proposal, const Subviews &subviews) const override;
    void placeSubviews(
        const QRectF &bounds, const ProposedSize &proposal, const Subviews &subviews) const override;

private:
    struct Measured
    {
        std::vector<double> columnWidths;
        std::vector<double> rowHeights;
        QSizeF size;
    };

    Measured measure(std::optional<double> width, const Subviews &subviews) const;
    // The widest answer of one column's cells to `offer`.
    double columnWidth(int column, std::optional<double> offer, const Subviews &subviews) const;
    double gridWidth(const std::vector<double> &columnWidths) const;

    GridStyle m_style;
    std::vector<Row> m_rows;
    // The subview index of each row's first cell.
    std::vector<std::size_t> m_firstCells;
    int m_columns = 0;
};

} // namespace vorn
