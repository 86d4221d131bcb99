#include "FuzzSupport.h"
#include "board/image/ImageDecoder.h"
#include "board/image/ImagePipeline.h"

#include <QGuiApplication>
#include <algorithm>

using namespace vorn;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Pictures in SVG may hold texts, which need the font system of a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size).toByteArray();
    // The sizes of the pictures that boards draw at scale 1, and the smallest there is.
    for (const int asked : { 1, 120, 440 }) {
        const Result<QImage, DecodeFailure> decoded
            = decodeThumbnail(bytes, asked, ImagePipeline::decodeBudget);
        fuzz::require(
            !decoded || (!decoded->isNull() && std::max(decoded->width(), decoded->height()) <= asked),
            "a decoded picture is never larger than asked");
    }
    return 0;
}
