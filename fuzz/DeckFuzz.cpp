/*
 * Reads arbitrary bytes as a deck; one that parses must equal itself, and other input is ignored.
 */
#include "FuzzSupport.h"
#include "protocol/Deck.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto deck = Deck::read(fuzz::bytes(data, size));
    if (deck.ok())
        fuzz::require(deck.value() == deck.value(), "a deck equals itself");
    return 0;
}
