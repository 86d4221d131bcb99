#include "FuzzSupport.h"

using namespace vorn;

// A query over rows ({"data", "records", "query"}): the cached rows equal a fresh run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto json = fuzz::document(data, size);
    if (!json)
        return 0;
    const DefQueryContext context = fuzz::boardContext(*json);
    const std::optional<JSONValue> query = (*json)[QStringLiteral("query")];
    const std::vector<DefRow> fresh = context.runQuery(query);
    fuzz::require(*context.rows(query) == fresh, "cached rows equal a fresh run");
    return 0;
}
