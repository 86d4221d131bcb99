#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

namespace vorn {

struct LiveDrawing;

// Renders the live canvas off-screen, exactly as the live view would show it now, and encodes
// the bitmap as JPEG at quality 0.8. The board renderer implements it.
class LivePicture
{
public:
    virtual ~LivePicture() = default;
    // `size` is in pixels (scale 1); none when rendering or encoding failed.
    virtual std::optional<QByteArray> jpeg(
        const std::optional<LiveDrawing> &drawing, const QString &by, QSize size)
        = 0;
};

} // namespace vorn
