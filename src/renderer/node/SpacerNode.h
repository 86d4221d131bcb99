#pragma once

#include "renderer/node/Node.h"

namespace vorn {

// Flexible empty space along the axis of the stack it stands in (both axes outside a stack).
class SpacerNode : public Node
{
public:
    explicit SpacerNode(double minLength)
        : m_minLength(minLength)
    {
    }

    bool isSpacer() const override { return true; }

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;

private:
    double m_minLength;
};

// A thin line across the axis of the stack it stands in.
class DividerNode : public Node
{
public:
    static constexpr double thickness = 1;

    void paint(PaintContext &context) const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
};

} // namespace vorn
