/*
 * Takes the input from JSON to a preset, out to text and back, and aborts when the two presets
 * differ; input that fails at either reading step is skipped.
 */
#include "FuzzSupport.h"
#include "protocol/DevicePreset.h"

using namespace vorn;

// A preset read, written and read again is equal, with an equal hash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto json = fuzz::document(data, size);
    if (!json)
        return 0;
    const auto preset = DevicePreset::fromJSON(*json);
    if (!preset.ok())
        return 0;
    const auto written = JSONValue::parse(preset->serialize());
    fuzz::require(written.ok(), "a written preset is JSON");
    const auto again = DevicePreset::fromJSON(written.value());
    // require aborts on failure, so the lines below reach value() only when there is one.
    fuzz::require(again.ok(), "a written preset reads");
    fuzz::require(again.value() == preset.value(), "read back equal");
    fuzz::require(again->hash() == preset->hash(), "read back with an equal hash");
    return 0;
}
