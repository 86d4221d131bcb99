/*
 * Reads the input as a drawing and compares a successful one with itself, which a NaN compared by
 * == would fail.
 */
#include "FuzzSupport.h"
#include "definitions/LiveDrawing.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto drawing = LiveDrawing::fromJSON(QString::fromUtf8(fuzz::bytes(data, size)));
    if (drawing)
        fuzz::require(*drawing == *drawing, "a drawing equals itself");
    return 0;
}
