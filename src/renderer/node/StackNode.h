/*
 * Holds the children in stacking order and the one style that measuring, placing and baselines all
 * read.
 */
#pragma once

#include "renderer/layout/StackLayout.h"
#include "renderer/node/DerivedEnvironment.h"
#include "renderer/node/Node.h"

namespace vorn {

// A vertical or horizontal stack.
class StackNode : public Node
{
public:
    StackNode(StackStyle style, std::vector<NodePtr> children)
        : m_style(style)
        , m_children(std::move(children))
    {
    }

    // Layout reads the style at each call, but the children learn the axis only in resolve, so a
    // changed axis needs another resolve.
    StackStyle &style() { return m_style; }
    void resolve(const EnvironmentPtr &environment, const LayoutPass &pass) override;
    double firstBaseline(QSizeF size, const LayoutPass &pass) override;
    std::vector<Node *> children() const override;
    void paint(PaintContext &context) const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    StackStyle m_style;
    std::vector<NodePtr> m_children;
    // Supplies the children's environment: the outer one with stackAxis set to this stack's.
    DerivedEnvironment m_inside;
};

} // namespace vorn
