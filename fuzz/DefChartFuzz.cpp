#include "FuzzSupport.h"
#include "engine/DefChart.h"

using namespace vorn;

// A chart description ({"data": field model, "chart": description}) reads, or does not.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto input = fuzz::boardInput(data, size);
    if (!input)
        return 0;
    const auto chart = DefChart::parse((*input)["chart"], std::nullopt, input->context.model);
    if (chart)
        fuzz::require(*chart == *chart, "a chart equals itself");
    return 0;
}
