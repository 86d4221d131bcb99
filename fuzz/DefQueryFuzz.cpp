#include "FuzzSupport.h"

using namespace vorn;

// A query over rows ({"data", "records", "query"}): the cached rows equal a fresh run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto input = fuzz::boardInput(data, size);
    if (!input)
        return 0;
    const std::optional<JSONValue> query = (*input)["query"];
    const std::vector<DefRow> fresh = input->context.runQuery(query);
    fuzz::require(*input->context.rows(query) == fresh, "cached rows equal a fresh run");
    return 0;
}
