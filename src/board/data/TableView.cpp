/*
 * Builds a card holding a grid: a header row, then a divider and a tappable row for each row of
 * the query. The column definitions are read against the model once and drive the header, the
 * alignments and the cells, so cells and titles share one order. With no rows the header stays and
 * a short message takes their place.
 */
#include "board/data/TableView.h"

#include "board/data/DefTableColumn.h"

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

GridRow headerRow(const std::vector<DefTableColumn> &columns)
{
    GridRow row { .top = 8, .bottom = 6 };
    for (const DefTableColumn &column : columns) {
        row.cells.push_back(Text(column.title)
                                .font(Font::system(12, FontWeight::Medium))
                                .foregroundStyle(secondaryLabelColor()));
    }
    return row;
}

// A data row: the whole padded row, gaps between columns and blank parts of short cells
// included, opens the row; without columns the row is still there to tap.
GridRow dataRow(const std::vector<DefTableColumn> &columns, const DefRow &row, const DefContext &ctx)
{
    // The callback and the row are copied into the closure, because a tap comes long after this
    // function and the loop over the rows have ended.
    const auto open = [open = ctx.openRow, row] { open(row); };
    GridRow gridRow { .top = 6,
        .bottom = 6,
        .background
        = View().frame(FlexibleFrame { .maxWidth = unbounded, .maxHeight = unbounded }).onTap(open) };
    for (const DefTableColumn &column : columns) {
        const JSONValue value(column.value);
        Font font = Font::system(14);
        // Digits of equal width line up from row to row in a column aligned to its trailing edge.
        if (column.numeric)
            font = font.monospacedDigit();
        gridRow.cells.push_back(Text(ctx.resolveText(&value, &row)).font(font).lineLimit(2));
    }
    return gridRow;
}

} // namespace

View tableView(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const JSONValue *query = view.key(u"query"_s);
    // Holding the shared rows in a local keeps them alive through the loop below. A missing query
    // key is passed on as nullopt, not as a null JSON value.
    const SharedRows rows = ctx.q.rows(query ? std::optional<JSONValue>(*query) : std::nullopt);
    const JSONValue *columnsKey = view.key(u"columns"_s);
    const std::vector<DefTableColumn> columns
        = DefTableColumn::read(columnsKey ? *columnsKey : JSONValue(), ctx.def.model);

    // Vertical spacing is 0 because the rows bring their own top and bottom padding; extra spacing
    // would leave strips beside the dividers that belong to no row's tap area.
    GridStyle style { .alignment = Alignment::leading(), .horizontalSpacing = 12, .verticalSpacing = 0 };
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Alignments are keyed by column index, so the header title of a numeric column moves to
        // the trailing edge with its numbers.
        style.columnAlignments[int(i)]
            = columns[i].numeric ? HorizontalAlignment::Trailing : HorizontalAlignment::Leading;
    }
    std::vector<GridRow> grid { headerRow(columns) };
    if (rows->empty()) {
        grid.push_back(GridRow::spanning(Divider()));
        grid.push_back(GridRow::spanning(
            VornEmptyState { .tint = secondaryLabelColor(), .title = u"None yet"_s, .compact = true }
                .body()
                .padding(EdgeInsets::vertical(6))));
    }
    for (const DefRow &row : *rows) {
        // Placing the divider before the row also separates the first row from the header and
        // leaves no line under the last one.
        grid.push_back(GridRow::spanning(Divider()));
        grid.push_back(dataRow(columns, row, ctx));
    }
    const View table = Grid(std::move(grid), style)
                           .padding(EdgeInsets { .top = 4, .leading = 12, .bottom = 4, .trailing = 12 })
                           .frame(FlexibleFrame { .maxWidth = unbounded, .alignment = Alignment::leading() });
    return VornCardSurface { .radius = ctx.def.theme.cornerRadius() }.body(table);
}

} // namespace vorn
