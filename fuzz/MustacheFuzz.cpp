/*
 * Parses the input directly and through the cache, compares the outcomes, then renders the fresh
 * tokens.
 */
#include "FuzzSupport.h"
#include "engine/Mustache.h"

using namespace vorn;

// The cached parse equals a fresh one, and whatever parses renders.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString source = QString::fromUtf8(fuzz::bytes(data, size));
    const auto fresh = Mustache::parse(source);
    const Mustache::Parsed cached = Mustache::tokens(source);
    fuzz::require(fresh.has_value() == bool(cached), "the cache parses as a fresh parse does");
    if (!fresh)
        return 0;
    fuzz::require(*fresh == *cached, "cached tokens equal fresh ones");
    // The callbacks need no data: a name stands for itself, and the second one goes by length,
    // true for "at" and false for "day".
    Mustache::render(
        *fresh, [](const QString &name) { return name; },
        [](const QString &name) { return name.size() % 2 == 0; });
    return 0;
}
