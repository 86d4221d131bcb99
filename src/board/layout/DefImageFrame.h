#pragma once

#include "renderer/Renderer.h"

#include <QString>
#include <optional>

namespace vorn {

// The frame of an image node, by the first rule that applies: a thumbnail (56 × 56, or 56 × 80
// when tall); a named size ("small" 44, "medium" 72, "large" 120 wide, shaped by the shape); an
// image beside other content (120 × 180 tall, 120 × 120 square); a circle (56 × 56); otherwise
// the full offered width at the shape's aspect ratio (16:9 wide, 2:3 tall, square).
struct DefImageFrame
{
    QString shape = QStringLiteral("square");
    bool thumb = false;
    bool beside = false;
    std::optional<QString> size;

    View body(const View &content) const;
};

} // namespace vorn
