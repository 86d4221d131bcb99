/*
 * Sizes and places a grid whose cells arrive as one flat list of subviews. The constructor turns
 * the row descriptions into a table of first-cell indexes, and measuring and placing both read it,
 * so the subviews passed later must follow the same row order. One routine serves both: it settles
 * the column widths first, then asks each cell for its height at that width. Placement measures
 * again for the width of its bounds, since nothing is kept between calls.
 */
#include "renderer/layout/GridLayout.h"

#include "renderer/layout/Placement.h"

#include <algorithm>
#include <numeric>

namespace vorn {

GridLayout::GridLayout(GridStyle style, std::vector<Row> rows)
    : m_style(std::move(style))
    , m_rows(std::move(rows))
{
    // A background is counted before the row's first cell is recorded, so it sits one index below
    // that cell. A row of 2 cells with a background followed by a row of 3 without gives first
    // cells 1 and 3.
    std::size_t index = 0;
    for (const Row &row : m_rows) {
        // Spanning rows add no columns, so a grid made only of them keeps a column count of 0.
        if (!row.spansAllColumns)
            m_columns = std::max(m_columns, row.cells);
        index += row.hasBackground ? 1 : 0;
        m_firstCells.push_back(index);
        index += std::size_t(row.cells);
    }
}

double GridLayout::columnWidth(int column, std::optional<double> offer, const Subviews &subviews) const
{
    double widest = 0;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        // Rows may be shorter than the grid. Without the cell count test the index would run on
        // into the next row's subviews.
        if (!m_rows[r].spansAllColumns && column < m_rows[r].cells)
            widest = std::max(widest,
                subviews[m_firstCells[r] + std::size_t(column)]
                    .sizeThatFits({ offer, std::nullopt })
                    .width());
    }
    return widest;
}

double GridLayout::gridWidth(const std::vector<double> &columnWidths) const
{
    // The size is unsigned, so taking 1 from an empty list's size would wrap around to a huge
    // number.
    const double spacing
        = columnWidths.size() > 1 ? m_style.horizontalSpacing * double(columnWidths.size() - 1) : 0;
    return std::accumulate(columnWidths.begin(), columnWidths.end(), spacing);
}

GridLayout::Measured GridLayout::measure(std::optional<double> width, const Subviews &subviews) const
{
    const std::size_t columns = std::size_t(m_columns);
    Measured measured;
    measured.columnWidths.assign(columns, 0);
    if (!width) {
        for (std::size_t column = 0; column < columns; ++column)
            measured.columnWidths[column] = columnWidth(int(column), std::nullopt, subviews);
    } else {
        // Columns share the width as a stack's children do: least flexible first, each offered an
        // equal share of what the columns before it left.
        std::vector<double> flexibility(columns);
        // A column that answers the same width to both offers is fixed and gets flexibility 0,
        // which puts it first.
        for (std::size_t column = 0; column < columns; ++column)
            flexibility[column]
                = columnWidth(int(column), unbounded, subviews) - columnWidth(int(column), 0.0, subviews);
        std::vector<std::size_t> order(columns);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return flexibility[a] < flexibility[b]; });
        // Offered 216 with three columns and a spacing of 8, 200 is left to share. A fixed column
        // of 50 goes first, and the other two are then offered 75 each.
        double available = *width - (columns > 1 ? m_style.horizontalSpacing * double(columns - 1) : 0);
        std::size_t left = columns;
        for (std::size_t column : order) {
            // A column may take more than its share and push what is left below zero; later
            // columns are then offered 0.
            const double share = std::max(0.0, available / double(left));
            measured.columnWidths[column] = columnWidth(int(column), share, subviews);
            available -= measured.columnWidths[column];
            --left;
        }
    }

    const double fullWidth = gridWidth(measured.columnWidths);
    double spanWidth = 0;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        double height = 0;
        for (int column = 0; column < row.cells; ++column) {
            const std::optional<double> offer = row.spansAllColumns
                ? std::optional(width.value_or(fullWidth))
                : std::optional(measured.columnWidths[std::size_t(column)]);
            const QSizeF size
                = subviews[m_firstCells[r] + std::size_t(column)].sizeThatFits({ offer, std::nullopt });
            height = std::max(height, size.height());
            // Columns decide an offered grid's width; without columns its spanning rows do.
            if (row.spansAllColumns && (!width || m_columns == 0))
                spanWidth = std::max(spanWidth, size.width());
        }
        // A row without cells still takes its padding, and the spacing around it.
        measured.rowHeights.push_back(row.top + height + row.bottom);
    }
    const double spacing = m_rows.size() > 1 ? m_style.verticalSpacing * double(m_rows.size() - 1) : 0;
    // A spanning view wider than all columns together widens the reported size, but the columns
    // keep their widths.
    measured.size = QSizeF(std::max(fullWidth, spanWidth),
        std::accumulate(measured.rowHeights.begin(), measured.rowHeights.end(), spacing));
    return measured;
}

QSizeF GridLayout::sizeThatFits(const ProposedSize &proposal, const Subviews &subviews) const
{
    return measure(proposal.width, subviews).size;
}

void GridLayout::placeSubviews(const QRectF &bounds, const ProposedSize &, const Subviews &subviews) const
{
    const Measured measured = measure(bounds.width(), subviews);
    double y = bounds.top();
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        // The background covers the row's padding too, while the cells stay inside it.
        if (row.hasBackground)
            subviews[m_firstCells[r] - 1].place(QPointF(bounds.left(), y), UnitPoint::topLeading(),
                { bounds.width(), measured.rowHeights[r] });
        // Taking the padding off again leaves the height of the tallest cell: a stored 28 with 4
        // above and 4 below gives 20.
        const double height = measured.rowHeights[r] - row.top - row.bottom;
        const double top = y + row.top;
        double x = bounds.left();
        for (int column = 0; column < row.cells; ++column) {
            const std::size_t index = m_firstCells[r] + std::size_t(column);
            Alignment alignment = m_style.alignment;
            const auto columnAlignment = m_style.columnAlignments.find(column);
            // Only the horizontal part is replaced. A spanning view has index 0 and would
            // otherwise pick up the first column's alignment.
            if (columnAlignment != m_style.columnAlignments.end() && !row.spansAllColumns)
                alignment.horizontal = columnAlignment->second;
            const double width
                = row.spansAllColumns ? bounds.width() : measured.columnWidths[std::size_t(column)];
            const ProposedSize offer { width, height };
            // Each cell is asked again now that the row height is known, and placed with the same
            // offer, so that the size used for aligning belongs to the offer it is placed with.
            const QRectF cell
                = alignedRect(QRectF(x, top, width, height), subviews[index].sizeThatFits(offer), alignment);
            subviews[index].place(cell.topLeft(), UnitPoint::topLeading(), offer);
            x += width + m_style.horizontalSpacing;
        }
        y += measured.rowHeights[r] + m_style.verticalSpacing;
    }
}

} // namespace vorn
