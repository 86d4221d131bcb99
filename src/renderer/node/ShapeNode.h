#pragma once

#include "renderer/core/Color.h"
#include "renderer/core/Shape.h"
#include "renderer/node/Node.h"

namespace vorn {

// A filled shape taking all it is offered (10 points on an axis offered nothing).
class ShapeNode : public Node
{
public:
    static constexpr double idealLength = 10;

    ShapeNode(Shape shape, Fill fill)
        : m_shape(shape)
        , m_fill(std::move(fill))
    {
    }

    void paint(PaintContext &context) const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;

private:
    Shape m_shape;
    Fill m_fill;
    // The outline of the last frame painted, kept while the frame stays.
    mutable QPainterPath m_path;
    mutable QRectF m_pathFrame;
};

// Paints the child only inside a shape laid over the child's frame, with smooth edges.
class ClipNode : public ModifierNode
{
public:
    ClipNode(NodePtr child, Shape shape)
        : ModifierNode(std::move(child))
        , m_shape(shape)
    {
    }

    void paint(PaintContext &context) const override;
    Node *hitTest(QPointF point) override;

private:
    Shape m_shape;
};

// Draws each drawing of the child at a fraction of its opacity.
class OpacityNode : public ModifierNode
{
public:
    OpacityNode(NodePtr child, double opacity)
        : ModifierNode(std::move(child))
        , m_opacity(opacity)
    {
    }

    void paint(PaintContext &context) const override;

private:
    double m_opacity;
};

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
