#include "FuzzSupport.h"
#include "definitions/BoardDefinition.h"

using namespace vorn;

// The records type derived from a definition reads back from its JSON as it was written. (The
// variant order is not written: a derived type keeps the definition's, a read one its own.)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto json = fuzz::document(data, size);
    if (!json)
        return 0;
    const auto definition = BoardDefinition::fromJSON(*json);
    if (!definition || !definition->recordsType)
        return 0;
    const JSONValue written = definition->recordsType->toJSON();
    const auto again = RecordsType::fromJSON(written);
    fuzz::require(again.ok(), "a derived records type reads back");
    fuzz::require(again->toJSON() == written, "read back as written");
    return 0;
}
