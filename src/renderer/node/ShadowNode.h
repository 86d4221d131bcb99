#pragma once

#include "renderer/core/Color.h"
#include "renderer/node/Node.h"

namespace vorn {

// A blurred, tinted copy of the child's silhouette drawn behind it.
class ShadowNode : public ModifierNode
{
public:
    ShadowNode(NodePtr child, AppearanceColor color, double radius, QPointF offset)
        : ModifierNode(std::move(child))
        , m_color(std::move(color))
        , m_radius(radius)
        , m_offset(offset)
    {
    }

    void paint(PaintContext &context) const override;

private:
    AppearanceColor m_color;
    double m_radius;
    QPointF m_offset;
};

} // namespace vorn
