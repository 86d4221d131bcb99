#pragma once

#include "renderer/core/Geometry.h"
#include "renderer/node/Node.h"

#include <QTransform>

namespace vorn {

// Draws the child scaled about an anchor without changing its layout.
class ScaleNode : public ModifierNode
{
public:
    ScaleNode(NodePtr child, double scale, UnitPoint anchor)
        : ModifierNode(std::move(child))
        , m_scale(scale)
        , m_anchor(anchor)
    {
    }

    void paint(PaintContext &context) const override;
    Node *hitTest(QPointF point) override;

private:
    QTransform transform() const;

    double m_scale;
    UnitPoint m_anchor;
};

} // namespace vorn
