#pragma once

#include "renderer/core/Environment.h"
#include "renderer/core/Geometry.h"
#include "renderer/node/MeasureCache.h"

#include <QKeyCombination>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace vorn {

class Node;
using NodePtr = std::shared_ptr<Node>;

struct PaintContext
{
    QPainter *painter = nullptr;
    // The part of the tree that reaches the device, in tree coordinates; leaves outside it are
    // not drawn. Empty means everything.
    QRectF visible;

    bool isVisible(const QRectF &rect) const { return visible.isEmpty() || rect.intersects(visible); }
};

// What the layout gave a node: its frame in the tree's coordinates, in points.
struct NodeLayout
{
    QRectF frame;
};

// Inputs every node carries besides its own kind-specific ones.
struct NodeStyle
{
    // Stacks size children of higher priority first; unset means "as my content says".
    std::optional<double> layoutPriority;
};

// One element of a view tree. A node keeps what it was built with (its style and the fields of
// its kind), what the layout made of it (layout) and the measurements of the current pass
// (cache) apart. A node sits at one place in one tree.
class Node
{
public:
    virtual ~Node();

    NodeStyle style;
    NodeLayout layout;
    MeasureCache cache;

    // Hands the environment down. Nodes that change it or build content from it override.
    virtual void resolve(const EnvironmentPtr &environment, const LayoutPass &pass);
    const Environment &environment() const { return *m_environment; }
    const EnvironmentPtr &sharedEnvironment() const { return m_environment; }

    // After resolve(): carries the measurements of the previous pass into `pass` for every node
    // whose environment is the one it was measured in and whose children all carried theirs, so
    // only what changed is measured again. Answers whether this node's were carried.
    bool keepMeasurements(const LayoutPass &pass);

    // The size the node takes when offered `proposal`, reusing this pass's measurement.
    QSizeF measure(const ProposedSize &proposal, const LayoutPass &pass);
    // Gives the node its frame and places its children inside it.
    void place(const QRectF &frame, const LayoutPass &pass);
    // The distance from the top to the first text baseline when laid out at `size`; nodes
    // without text answer their bottom edge.
    virtual double firstBaseline(QSizeF size, const LayoutPass &pass);
    virtual double layoutPriority() const;
    // Spacers take what their stack's other children leave.
    virtual bool isSpacer() const { return false; }

    virtual void paint(PaintContext &context) const;

    // Input: the node that takes a click at `point` (tree coordinates), or null.
    virtual Node *hitTest(QPointF point);
    virtual bool click() { return false; }
    // Pressed-state feedback of a click in progress.
    virtual bool setPressed(bool) { return false; }
    // The deepest key handler first; true when handled.
    virtual bool keyPress(QKeyCombination key);

    virtual std::vector<Node *> children() const { return {}; }

protected:
    virtual QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) = 0;
    virtual void placeChildren(const QRectF &frame, const LayoutPass &pass);

    EnvironmentPtr m_environment;

private:
    // The environment the cached measurements were made in.
    EnvironmentPtr m_measuredEnvironment;
};

// A node that wraps exactly one child and by default is laid out, painted and hit as it.
class ModifierNode : public Node
{
public:
    explicit ModifierNode(NodePtr child)
        : m_child(std::move(child))
    {
    }

    void resolve(const EnvironmentPtr &environment, const LayoutPass &pass) override;
    double firstBaseline(QSizeF size, const LayoutPass &pass) override;
    double layoutPriority() const override;
    void paint(PaintContext &context) const override;
    std::vector<Node *> children() const override { return { m_child.get() }; }
    const NodePtr &child() const { return m_child; }

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

    NodePtr m_child;
};

// Draws nothing and takes no space.
class EmptyNode : public Node
{
protected:
    QSizeF sizeThatFits(const ProposedSize &, const LayoutPass &) override { return { 0, 0 }; }
};

} // namespace vorn
