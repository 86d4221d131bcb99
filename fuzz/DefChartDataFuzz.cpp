#include "FuzzSupport.h"
#include "definitions/DefTheme.h"
#include "engine/DefChartData.h"

using namespace vorn;

// A chart drawn over rows ({"data", "records", "chart"}): one value per bucket in every series.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto json = fuzz::document(data, size);
    if (!json)
        return 0;
    const DefQueryContext context = fuzz::boardContext(*json);
    const auto chart = DefChart::parse((*json)[QStringLiteral("chart")], std::nullopt, context.model);
    if (!chart)
        return 0;
    const DefChartData drawn = DefChartData::build(
        *chart, context, DefTheme {}, ColorPair { QStringLiteral("#111111"), QStringLiteral("#222222") });
    for (const DefChartData::Series &series : drawn.series)
        fuzz::require(series.values.size() == drawn.axis.size(), "one value per bucket");
    return 0;
}
