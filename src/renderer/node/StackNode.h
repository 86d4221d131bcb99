#pragma once

#include "renderer/layout/StackLayout.h"
#include "renderer/node/Node.h"

namespace vorn {

// A vertical or horizontal stack.
class StackNode : public Node
{
public:
    StackNode(StackSpec spec, std::vector<NodePtr> children)
        : m_spec(spec)
        , m_children(std::move(children))
    {
    }

    StackSpec &spec() { return m_spec; }
    void resolve(const EnvironmentPtr &environment, const LayoutPass &pass) override;
    double firstBaseline(QSizeF size, const LayoutPass &pass) override;
    std::vector<Node *> children() const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    StackSpec m_spec;
    std::vector<NodePtr> m_children;
};

} // namespace vorn
