#pragma once

#include "renderer/node/DerivedEnvironment.h"
#include "renderer/node/Node.h"

#include <vector>

namespace vorn {

// A child as a custom layout sees it: it can be measured and placed, nothing more.
class Subview
{
public:
    explicit Subview(Node *node, const LayoutPass &pass)
        : m_node(node)
        , m_pass(&pass)
    {
    }

    QSizeF sizeThatFits(const ProposedSize &proposal) const { return m_node->measure(proposal, *m_pass); }
    double layoutPriority() const { return m_node->layoutPriority(); }
    // Places the child's `anchor` at `position`, at the size it answers for `proposal`.
    void place(QPointF position, UnitPoint anchor = UnitPoint::topLeading(),
        const ProposedSize &proposal = ProposedSize::ideal()) const;

private:
    Node *m_node;
    const LayoutPass *m_pass;
};

using Subviews = std::vector<Subview>;

// A container's own way of sizing itself and placing its children.
class Layout
{
public:
    virtual ~Layout();
    virtual QSizeF sizeThatFits(const ProposedSize &proposal, const Subviews &subviews) const = 0;
    virtual void placeSubviews(
        const QRectF &bounds, const ProposedSize &proposal, const Subviews &subviews) const = 0;
};

class LayoutNode : public Node
{
public:
    LayoutNode(std::shared_ptr<const Layout> customLayout, std::vector<NodePtr> children)
        : m_layout(std::move(customLayout))
        , m_children(std::move(children))
    {
    }

    void resolve(const EnvironmentPtr &environment, const LayoutPass &pass) override;
    std::vector<Node *> children() const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    Subviews subviews(const LayoutPass &pass) const;

    std::shared_ptr<const Layout> m_layout;
    std::vector<NodePtr> m_children;
    DerivedEnvironment m_inside;
};

} // namespace vorn
