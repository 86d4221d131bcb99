/*
 * Turns a list of board nodes into cells and lays them out row by row in equal columns. `body`
 * builds the cells and drops the empty ones, then hands them to a layout that does its arithmetic
 * in `arrange`. Measuring and placing both call `arrange`, so the two agree as long as the width
 * is the same. Nothing is kept between the calls.
 */
#include "board/layout/DefGrid.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Lays the cells out by the offered width, so the grid needs no second pass after measuring
// itself: the first layout already has the final column count.
class DefGridLayout : public Layout
{
public:
    DefGridLayout(double minimum, double spacing)
        : m_minimum(minimum)
        , m_spacing(spacing)
    {
    }

    QSizeF sizeThatFits(const ProposedSize &proposal, const Subviews &subviews) const override
    {
        const Arrangement arrangement = arrange(proposal.width, subviews);
        return { arrangement.width, arrangement.height };
    }

    void placeSubviews(const QRectF &bounds, const ProposedSize &, const Subviews &subviews) const override
    {
        // Arranged anew from the width actually granted, which need not be the one proposed during
        // measuring.
        const Arrangement arrangement = arrange(bounds.width(), subviews);
        double y = bounds.top();
        for (std::size_t row = 0; row < arrangement.rowHeights.size(); ++row) {
            const double height = arrangement.rowHeights[row];
            for (int column = 0; column < arrangement.columns; ++column) {
                const std::size_t index = row * std::size_t(arrangement.columns) + std::size_t(column);
                // The last row may be short: 5 cells in 2 columns make 3 rows, and index 5 ends
                // the third.
                if (index >= subviews.size())
                    break;
                const double x = bounds.left() + column * (arrangement.columnWidth + m_spacing);
                subviews[index].place(
                    QPointF(x, y), UnitPoint::topLeading(), ProposedSize { arrangement.columnWidth, height });
            }
            y += height + m_spacing;
        }
    }

private:
    struct Arrangement
    {
        int columns = 1;
        double columnWidth = 0;
        std::vector<double> rowHeights;
        double width = 0;
        double height = 0;
    };

    // Widths come first, since a cell's height is measured at its column's width. An absent or
    // infinite offer is replaced by the ideal width; a negative one counts as 0.
    Arrangement arrange(std::optional<double> offered, const Subviews &subviews) const
    {
        Arrangement result;
        const bool bounded = offered && std::isfinite(*offered);
        result.columns = DefGrid::columns(bounded ? std::max(0.0, *offered) : 0, m_minimum, m_spacing);
        if (bounded) {
            result.width = std::max(0.0, *offered);
            // The gaps are taken off before dividing. At 500 wide with a minimum of 160 and a
            // spacing of 12, 2 columns of (500 − 12) ÷ 2 = 244 result.
            result.columnWidth
                = std::max(0.0, (result.width - (result.columns - 1) * m_spacing) / result.columns);
        } else {
            // Asked for its ideal size, the grid is one column as wide as its widest cell.
            for (const Subview &subview : subviews)
                result.columnWidth = std::max(result.columnWidth, subview.sizeThatFits({}).width());
            result.width = result.columns * result.columnWidth + (result.columns - 1) * m_spacing;
        }
        for (std::size_t start = 0; start < subviews.size(); start += std::size_t(result.columns)) {
            double height = 0;
            const std::size_t end = std::min(subviews.size(), start + std::size_t(result.columns));
            // No height is proposed here, so each cell reports the height it wants. Placing then
            // proposes the tallest of them to the whole row, which lets tiles stretch.
            for (std::size_t i = start; i < end; ++i)
                height = std::max(
                    height, subviews[i].sizeThatFits({ result.columnWidth, std::nullopt }).height());
            result.rowHeights.push_back(height);
        }
        for (double height : result.rowHeights)
            result.height += height;
        // Gaps lie between rows only. The check for no rows also keeps the unsigned `size() - 1`
        // from wrapping around.
        if (!result.rowHeights.empty())
            result.height += double(result.rowHeights.size() - 1) * m_spacing;
        return result;
    }

    double m_minimum;
    double m_spacing;
};

} // namespace

int DefGrid::columns(double width, double minimum, double spacing)
{
    // One spacing is added to the width because n columns have only n − 1 gaps. With a minimum of
    // 160 and a spacing of 12, a width of 504 gives 516 ÷ 172 = 3 columns, and 503 gives 2.
    const double ratio = (width + spacing) / (minimum + spacing);
    if (!std::isfinite(ratio))
        return 1;
    // Bounded while still a double: the integer conversion of a larger number is undefined.
    return int(std::clamp(std::trunc(ratio), 1.0, maxColumns));
}

View DefGrid::body() const
{
    std::vector<View> cells;
    cells.reserve(children.size());
    for (const JSONValue &child : children) {
        // Each cell starts from the grid node's view and then gets the settings of a grid cell;
        // `fillsCell` is what makes a tile take the row's full height.
        DefNodeView cell = view.child(child);
        cell.fillsCell = true;
        cell.beside = false;
        cell.testedNotBlank = true;
        // A child that draws nothing takes no cell.
        const View drawn = cell.body();
        if (!drawn.isNothing())
            cells.push_back(
                drawn.frame(FlexibleFrame { .maxWidth = unbounded, .alignment = Alignment::topLeading() }));
    }
    return CustomLayout(std::make_shared<DefGridLayout>(minimum, spacing), std::move(cells))
        .frame(FlexibleFrame { .maxWidth = unbounded, .alignment = Alignment::leading() });
}

} // namespace vorn
