/*
 * Draws a chart node by parsing its description, building the chart data from the context's query
 * side and choosing a body by dimension. A temporal dimension gets a time chart, other dimensions
 * get a bar list, and empty data leaves just the header with its notice. Colours are resolved for
 * the view's appearance here, so the bodies receive finished colours.
 */
#include "board/data/ChartView.h"

#include "board/data/BarList.h"
#include "board/data/TimeChart.h"
#include "board/layout/DefTile.h"

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

QColor tone(const ColorPair &pair, Appearance scheme)
{
    return colorFromHex(scheme == Appearance::Dark ? pair.dark : pair.light);
}

// One colour per series in series order; BarList::row relies on that order to find a colour by
// series position.
std::vector<AppearanceColor> seriesColors(const DefChartData &data, Appearance scheme)
{
    std::vector<AppearanceColor> colors;
    for (const DefChartData::Series &series : data.series)
        colors.push_back(tone(series.color, scheme));
    return colors;
}

Font captionFont()
{
    return Font::system(12, FontWeight::Medium);
}

View header(const DefChartData &data)
{
    std::vector<View> items { WidgetTitle { data.chart.title }.body() };
    if (data.isEmpty()) {
        // The spacer pushes the notice to the trailing edge, beside the title, so an empty chart
        // takes no room for a body.
        items.push_back(Spacer());
        items.push_back(
            VornEmptyState { .tint = secondaryLabelColor(), .title = u"None yet"_s, .compact = true }.body());
    }
    return HStack(std::move(items)).alignment(VerticalAlignment::FirstTextBaseline);
}

View barList(const DefChartData &data, const DefNodeView &view)
{
    const std::vector<AppearanceColor> colors = seriesColors(data, view.scheme);
    const AppearanceColor accent = tone(view.ctx->def.accent, view.scheme);
    // Starts with no rows; the loop adds one per axis bucket, which keeps every index given to
    // BarList::row in range.
    BarList list { {}, data.field, data.chart.measure.op, view.ctx->q.format };
    for (std::size_t i = 0; i < data.axis.size(); ++i)
        list.rows.push_back(BarList::row(data, i, colors, accent));
    return list.body();
}

View legend(const DefChartData &data, Appearance scheme)
{
    std::vector<View> items;
    for (const DefChartData::Series &series : data.series) {
        items.push_back(HStack({ Circle(tone(series.color, scheme)).frame(8.0, 8.0), Text(series.label) })
                            .alignment(VerticalAlignment::Center)
                            .spacing(4));
    }
    return FlowLayout::make(12, std::move(items)).font(captionFont()).foregroundStyle(secondaryLabelColor());
}

} // namespace

View chartView(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const JSONValue *description = view.key(chartDescriptionKey);
    // A missing description is parsed as a null value, so absent and unreadable descriptions share
    // the one exit below, which draws an empty view without a tile.
    const std::optional<DefChart> chart
        = DefChart::parse(description ? *description : JSONValue(), view.text(u"title"_s), ctx.def.model);
    if (!chart)
        return View();
    DefChartData data = DefChartData::build(*chart, ctx.q, ctx.def.theme, ctx.def.accent);
    const bool empty = data.isEmpty();
    const bool temporal = data.chart.dimension.temporal;

    std::vector<View> content { header(data) };
    if (!empty && temporal) {
        content.push_back(TimeChart { data, seriesColors(data, view.scheme), ctx.q.format }.body());
        // A single series needs no key to its colour, so the legend starts at two.
        if (data.series.size() >= 2)
            content.push_back(legend(data, view.scheme));
    } else if (!empty) {
        content.push_back(barList(data, view));
    }
    // The unit caption stands under either kind of body, but not under an empty chart, where it
    // would describe no values.
    if (!empty && data.field && data.field->unit)
        content.push_back(Text(*data.field->unit).font(captionFont()).foregroundStyle(secondaryLabelColor()));
    return DefTile { ctx, view.fillsCell }.body(
        VStack(std::move(content)).alignment(HorizontalAlignment::Leading).spacing(8));
}

} // namespace vorn
