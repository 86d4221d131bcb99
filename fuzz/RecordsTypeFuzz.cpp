#include "FuzzSupport.h"
#include "definitions/RecordsType.h"

using namespace vorn;

// A records type read, written and read again is equal, with an equal hash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto json = fuzz::document(data, size);
    if (!json)
        return 0;
    const auto type = RecordsType::fromJSON(*json);
    if (!type.ok())
        return 0;
    const auto again = RecordsType::fromJSON(type->toJSON());
    fuzz::require(again.ok(), "a written records type reads");
    fuzz::require(again.value() == type.value(), "read back equal");
    fuzz::require(again->hash() == type->hash(), "read back with an equal hash");
    return 0;
}
