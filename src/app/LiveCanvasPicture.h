#pragma once

#include "player/LivePicture.h"

namespace vorn {

// The live picture of "live.look": the live canvas painted off screen (never a grab of the
// window, which may be hidden, covered or scaled) and encoded as JPEG.
class LiveCanvasPicture final : public LivePicture
{
public:
    std::optional<QByteArray> jpeg(
        const std::optional<LiveDrawing> &drawing, const QString &by, QSize size) override;
};

} // namespace vorn
