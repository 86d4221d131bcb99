/*
 * Reads the raw bytes as a deck and checks that a successful one equals itself.
 */
#include "FuzzSupport.h"
#include "protocol/NativeDeck.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto deck = NativeDeck::read(fuzz::bytes(data, size));
    if (deck.ok())
        fuzz::require(deck.value() == deck.value(), "a deck equals itself");
    return 0;
}
