#include "FuzzSupport.h"
#include "protocol/CommandEnvelope.h"

using namespace vorn;

// An envelope read, written and read again is equal, with an equal hash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto envelope = CommandEnvelope::parse(fuzz::bytes(data, size));
    if (!envelope.ok())
        return 0;
    const auto text = envelope->serialize();
    if (!text.ok())
        return 0;
    const auto again = CommandEnvelope::parse(text.value());
    fuzz::require(again.ok(), "written envelope reads");
    fuzz::require(again.value() == envelope.value(), "read back equal");
    fuzz::require(again->hash() == envelope->hash(), "read back with an equal hash");
    return 0;
}
