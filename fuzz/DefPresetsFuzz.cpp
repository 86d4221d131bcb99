/*
 * Expands the input's node twice with the same model and notes flag, and aborts when the second
 * pass changes what the first one gave.
 */
#include "FuzzSupport.h"
#include "engine/DefPresets.h"

using namespace vorn;

// A node expanded ({"data", "node", "notes"}): expanding the expansion changes nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto input = fuzz::boardInput(data, size);
    if (!input)
        return 0;
    const DefModel &model = input->context.model;
    // A member that is missing or not a boolean counts as false.
    const bool notes = (*input)["notes"].boolean().value_or(false);
    const JSONValue expanded = DefPresets::expand((*input)["node"], model, notes);
    fuzz::require(DefPresets::expand(expanded, model, notes) == expanded, "expansion is final");
    return 0;
}
