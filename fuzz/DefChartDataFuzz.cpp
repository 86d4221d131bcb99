/*
 * Turns the fuzzer's bytes into a board input, parses its chart against that input's field model
 * and builds the chart's series from the rows; input or charts that do not read end the run
 * without a failure.
 */
#include "FuzzSupport.h"
#include "definitions/DefTheme.h"
#include "engine/DefChartData.h"

using namespace vorn;

// A chart drawn over rows ({"data", "records", "chart"}): one value per bucket in every series.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto input = fuzz::boardInput(data, size);
    if (!input)
        return 0;
    const auto chart = DefChart::parse((*input)["chart"], std::nullopt, input->context.model);
    if (!chart)
        return 0;
    const ColorPair accent { QStringLiteral("#111111"), QStringLiteral("#222222") };
    const DefChartData drawn = DefChartData::build(*chart, input->context, DefTheme {}, accent);
    // With an axis of 3 buckets, a series of 2 values fails here.
    for (const DefChartData::Series &series : drawn.series)
        fuzz::require(series.values.size() == drawn.axis.size(), "one value per bucket");
    return 0;
}
