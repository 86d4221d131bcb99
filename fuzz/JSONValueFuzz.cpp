#include "FuzzSupport.h"

using namespace vorn;

// Any value read, written and read again is equal, with an equal hash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (const auto overflow : { JSONValue::Overflow::Fail, JSONValue::Overflow::KeepInfinite }) {
        const auto value = JSONValue::parse(fuzz::bytes(data, size), overflow);
        if (!value.ok())
            continue;
        const auto text = value->serialize();
        if (!text.ok())
            continue; // an infinity kept on purpose has no JSON text
        const auto again = JSONValue::parse(text.value());
        fuzz::require(again.ok(), "written JSON reads");
        fuzz::require(again.value() == value.value(), "read back equal");
        fuzz::require(again->hash() == value->hash(), "read back with an equal hash");
    }
    return 0;
}
