#pragma once

#include "renderer/node/DerivedEnvironment.h"
#include "renderer/node/Node.h"

namespace vorn {

// Children laid over each other, back to front, each offered the whole space and aligned in it.
class ZStackNode : public Node
{
public:
    ZStackNode(Alignment alignment, std::vector<NodePtr> children)
        : m_alignment(alignment)
        , m_children(std::move(children))
    {
    }

    void resolve(const EnvironmentPtr &environment, const LayoutPass &pass) override;
    std::vector<Node *> children() const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    Alignment m_alignment;
    std::vector<NodePtr> m_children;
    DerivedEnvironment m_inside;
};

// An environment without the enclosing stack's axis, for containers that are no stack; made in
// `outside` when the axis is set.
const EnvironmentPtr &outsideStack(const EnvironmentPtr &environment, DerivedEnvironment &outside);

} // namespace vorn
