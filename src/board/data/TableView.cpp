#include "board/data/TableView.h"

#include "board/data/DefTableColumn.h"

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

GridRow headerRow(const std::vector<DefTableColumn> &columns)
{
    GridRow row;
    for (const DefTableColumn &column : columns) {
        row.cells.push_back(Text(column.title)
                                .font(Font::system(12, FontWeight::Medium))
                                .foregroundStyle(secondaryLabelColor())
                                .padding(EdgeInsets { .top = 8, .bottom = 6 }));
    }
    return row;
}

GridRow dataRow(const std::vector<DefTableColumn> &columns, const DefRow &row, const DefContext &ctx)
{
    const auto open = [open = ctx.openRow, row] { open(row); };
    // A table without columns still has a row to tap, as high as a padded empty line.
    if (columns.empty())
        return GridRow::spanning(
            Rectangle(AppearanceColor(Qt::transparent)).frame(std::nullopt, 12.0).onTap(open));
    GridRow gridRow;
    for (const DefTableColumn &column : columns) {
        const JSONValue value(column.value);
        Font font = Font::system(14);
        if (column.numeric)
            font = font.monospacedDigit();
        // Each padded cell takes the row's taps; the grid's spacing between cells does not.
        gridRow.cells.push_back(Text(ctx.resolveText(&value, &row))
                                    .font(font)
                                    .lineLimit(2)
                                    .padding(EdgeInsets::vertical(6))
                                    .onTap(open));
    }
    return gridRow;
}

} // namespace

View tableView(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const JSONValue *query = view.key(u"query"_s);
    const SharedRows rows = ctx.q.rows(query ? std::optional<JSONValue>(*query) : std::nullopt);
    const JSONValue *columnsKey = view.key(u"columns"_s);
    const std::vector<DefTableColumn> columns
        = DefTableColumn::read(columnsKey ? *columnsKey : JSONValue(), ctx.def.model);

    GridStyle style { .alignment = Alignment::leading(), .horizontalSpacing = 12, .verticalSpacing = 0 };
    for (std::size_t i = 0; i < columns.size(); ++i) {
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
        grid.push_back(GridRow::spanning(Divider()));
        grid.push_back(dataRow(columns, row, ctx));
    }
    const View table = Grid(std::move(grid), style)
                           .padding(EdgeInsets { .top = 4, .leading = 12, .bottom = 4, .trailing = 12 })
                           .frame(FlexibleFrame { .maxWidth = unbounded, .alignment = Alignment::leading() });
    return VornCardSurface { .radius = ctx.def.theme.cornerRadius() }.body(table);
}

} // namespace vorn
