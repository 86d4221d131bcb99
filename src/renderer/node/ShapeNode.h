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
    const Fill &fill() const { return m_fill; }

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;

private:
    // Fills from a kept picture of the fill; false where the painter can't take one.
    bool paintKept(QPainter &painter, const QColor &color) const;

    Shape m_shape;
    Fill m_fill;
    // The outline of the last frame painted, kept while the frame stays.
    mutable QPainterPath m_path;
    mutable QRectF m_pathFrame;
};

} // namespace vorn
