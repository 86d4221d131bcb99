#include "FuzzSupport.h"
#include "engine/DefChart.h"

using namespace vorn;

// A chart description ({"data": field model, "chart": description}) reads, or does not.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto json = fuzz::document(data, size);
    if (!json)
        return 0;
    const DefQueryContext context = fuzz::boardContext(*json);
    const auto chart = DefChart::parse((*json)[QStringLiteral("chart")], std::nullopt, context.model);
    if (chart)
        fuzz::require(*chart == *chart, "a chart equals itself");
    return 0;
}
