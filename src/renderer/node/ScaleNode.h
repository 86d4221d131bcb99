#pragma once

#include "renderer/core/Geometry.h"
#include "renderer/node/Node.h"

#include <QTransform>
#include <functional>

namespace vorn {

// Draws the child scaled about an anchor without changing its layout. The factor may be read anew
// at every paint, so that an animated scale only paints again and never lays out.
class ScaleNode : public ModifierNode
{
public:
    using Factor = std::function<double()>;

    ScaleNode(NodePtr child, double scale, UnitPoint anchor)
        : ScaleNode(
            std::move(child), [scale] { return scale; }, anchor)
    {
    }
    ScaleNode(NodePtr child, Factor scale, UnitPoint anchor)
        : ModifierNode(std::move(child))
        , m_scale(std::move(scale))
        , m_anchor(anchor)
    {
    }

    void paint(PaintContext &context) const override;
    Node *hitTest(QPointF point) override;

private:
    QTransform transform() const;

    Factor m_scale;
    UnitPoint m_anchor;
};

} // namespace vorn
