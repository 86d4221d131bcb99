#include "FuzzSupport.h"
#include "engine/DefPresets.h"

using namespace vorn;

// A node expanded ({"data", "node", "notes"}): expanding the expansion changes nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto json = fuzz::document(data, size);
    if (!json)
        return 0;
    const DefQueryContext context = fuzz::boardContext(*json);
    const bool notes = (*json)[QStringLiteral("notes")].boolean().value_or(false);
    const JSONValue expanded = DefPresets::expand((*json)[QStringLiteral("node")], context.model, notes);
    fuzz::require(DefPresets::expand(expanded, context.model, notes) == expanded, "expansion is final");
    return 0;
}
