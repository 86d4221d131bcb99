/*
 * Builds a fresh LiveCanvas for each request and passes on its optional JPEG result.
 */
#include "app/LiveCanvasPicture.h"

#include "board/Board.h"

namespace vorn {

std::optional<QByteArray> LiveCanvasPicture::jpeg(
    const std::optional<LiveDrawing> &drawing, const QString &by, QSize size)
{
    return LiveCanvas { drawing, by, QSizeF(size) }.jpeg();
}

} // namespace vorn
