/*
 * Builds a tree of nodes by wrapping: a modifier makes a new node around the current one and
 * returns a view of it, leaving the receiver's own node in place. The order of calls is therefore
 * the order of nesting, the last call being outermost. Lengths and bounds are cleaned before they
 * reach a node, and text and appearance settings all pass through transformEnvironment as
 * functions that edit an Environment. The queries at the end read the outermost node alone.
 */
#include "renderer/view/View.h"

#include "renderer/node/CanvasNode.h"
#include "renderer/node/ClipNode.h"
#include "renderer/node/EnvironmentNode.h"
#include "renderer/node/FixedSizeNode.h"
#include "renderer/node/FlattenedNode.h"
#include "renderer/node/FrameNode.h"
#include "renderer/node/HitTestingNode.h"
#include "renderer/node/KeyPressNode.h"
#include "renderer/node/LayeredNode.h"
#include "renderer/node/OpacityNode.h"
#include "renderer/node/PaddingNode.h"
#include "renderer/node/ScaleNode.h"
#include "renderer/node/ShadowNode.h"
#include "renderer/node/ShapeNode.h"
#include "renderer/node/TapNode.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The child is passed first and the other arguments are forwarded after it, so a node type used
// here needs a constructor in that order.
template <typename NodeType, typename... Args> View wrap(const std::shared_ptr<Node> &child, Args &&...args)
{
    return View(std::make_shared<NodeType>(child, std::forward<Args>(args)...));
}

// Lengths often come from board definitions: a negative one counts as 0, and one that is not a
// finite number as no length at all (padding 0, no frame bound), so that no infinite or
// undefined size reaches the layout.
double validLength(double length)
{
    // Finiteness is tested first because std::max(0.0, NaN) would give 0 only through its argument
    // order, and infinity would pass: -4 gives 0, infinity gives 0, 12 stays 12.
    return std::isfinite(length) ? std::max(0.0, length) : 0;
}

// An absent bound stays absent and is not turned into 0, which would be a real size: -5 gives 0,
// while NaN gives no bound.
std::optional<double> validBound(std::optional<double> length)
{
    if (!length || !std::isfinite(*length))
        return std::nullopt;
    return std::max(0.0, *length);
}

} // namespace

// An empty view holds a real node, not null, so modifiers and queries can use m_node without a
// check.
View::View()
    : m_node(std::make_shared<EmptyNode>())
{
}

View View::padding(double length) const
{
    return padding(EdgeInsets::all(length));
}

// Each edge is checked on its own: top 8, leading NaN, bottom -2 and trailing 4 become 8, 0, 0 and
// 4.
View View::padding(EdgeInsets insets) const
{
    return wrap<PaddingNode>(m_node,
        EdgeInsets { validLength(insets.top), validLength(insets.leading), validLength(insets.bottom),
            validLength(insets.trailing) });
}

View View::frame(std::optional<double> width, std::optional<double> height, Alignment alignment) const
{
    // The two dimensions are independent: no width with a height of -5 leaves the width unset and
    // fixes the height at 0.
    return wrap<FrameNode>(
        m_node, FrameNode::Frame(FixedFrame { validBound(width), validBound(height), alignment }));
}

View View::frame(const FlexibleFrame &frame) const
{
    FlexibleFrame valid = frame;
    valid.minWidth = validBound(frame.minWidth);
    valid.idealWidth = validBound(frame.idealWidth);
    valid.minHeight = validBound(frame.minHeight);
    valid.idealHeight = validBound(frame.idealHeight);
    // Only a maximum may be unbounded.
    valid.maxWidth = frame.maxWidth == unbounded ? frame.maxWidth : validBound(frame.maxWidth);
    // The comparison comes before validBound, which would drop an infinite value. An absent or NaN
    // maximum compares unequal and ends as no bound.
    valid.maxHeight = frame.maxHeight == unbounded ? frame.maxHeight : validBound(frame.maxHeight);
    return wrap<FrameNode>(m_node, FrameNode::Frame(valid));
}

View View::fixedSize(bool horizontal, bool vertical) const
{
    return wrap<FixedSizeNode>(m_node, horizontal, vertical);
}

View View::layoutPriority(double priority) const
{
    // The priority is set on a fresh wrapper, so other views that hold m_node keep the priority
    // they had.
    View wrapper = wrap<ModifierNode>(m_node);
    wrapper.m_node->style.layoutPriority = priority;
    return wrapper;
}

View View::background(const View &view, Alignment alignment) const
{
    // This view's node goes first here and in overlay alike; the position alone tells which of the
    // two is drawn behind.
    return wrap<LayeredNode>(m_node, view.m_node, LayeredNode::Position::Behind, alignment);
}

View View::overlay(const View &view, Alignment alignment) const
{
    return wrap<LayeredNode>(m_node, view.m_node, LayeredNode::Position::InFront, alignment);
}

View View::clipShape(Shape shape) const
{
    return wrap<ClipNode>(m_node, shape);
}

View View::clipped() const
{
    return clipShape(Shape::rectangle());
}

View View::opacity(double opacity) const
{
    return wrap<OpacityNode>(m_node, opacity);
}

View View::opacity(std::function<double()> opacity) const
{
    // The function is handed over uncalled, so building the tree does not evaluate it.
    return wrap<OpacityNode>(m_node, OpacityNode::Fraction(std::move(opacity)));
}

View View::shadow(AppearanceColor color, double radius, double x, double y) const
{
    return wrap<ShadowNode>(m_node, std::move(color), radius, QPointF(x, y));
}

View View::scaleEffect(double scale, UnitPoint anchor) const
{
    return wrap<ScaleNode>(m_node, scale, anchor);
}

View View::scaleEffect(std::function<double()> scale, UnitPoint anchor) const
{
    return wrap<ScaleNode>(m_node, ScaleNode::Factor(std::move(scale)), anchor);
}

View View::compositingGroup() const
{
    return wrap<CompositingGroupNode>(m_node);
}

View View::flattened(std::shared_ptr<Layer> picture, std::function<bool()> animating) const
{
    return wrap<FlattenedNode>(m_node, std::move(picture), std::move(animating));
}

View View::transformEnvironment(std::function<void(Environment &)> change) const
{
    // The setters below share this path, and their lambdas capture by value because the function
    // is stored in the node and may run after the arguments are gone.
    return wrap<EnvironmentNode>(m_node, EnvironmentNode::Change(std::move(change)));
}

View View::font(const Font &font) const
{
    return transformEnvironment([font](Environment &env) { env.font = font; });
}

View View::foregroundStyle(const AppearanceColor &color) const
{
    return transformEnvironment([color](Environment &env) { env.foreground = color; });
}

View View::lineLimit(std::optional<int> lines) const
{
    return transformEnvironment([lines](Environment &env) { env.lineLimit = lines; });
}

View View::multilineTextAlignment(HorizontalAlignment alignment) const
{
    return transformEnvironment([alignment](Environment &env) { env.multilineTextAlignment = alignment; });
}

View View::minimumScaleFactor(double factor) const
{
    // std::clamp returns NaN unchanged, hence the test before it: NaN gives 1, 0 gives 0.01 and 2
    // gives 1.
    const double valid = std::isfinite(factor) ? std::clamp(factor, 0.01, 1.0) : 1;
    return transformEnvironment([valid](Environment &env) { env.minimumScaleFactor = valid; });
}

View View::appearance(Appearance appearance) const
{
    return transformEnvironment([appearance](Environment &env) { env.appearance = appearance; });
}

View View::vornCardFill(const AppearanceColor &color) const
{
    return transformEnvironment([color](Environment &env) { env.vornCardFill = color; });
}

View View::environment(const QString &key, const QVariant &value) const
{
    return transformEnvironment([key, value](Environment &env) { env.values[key] = value; });
}

View View::onTap(std::function<void()> action) const
{
    return wrap<TapNode>(m_node, std::move(action));
}

View View::onKeyPress(std::function<bool(QKeyCombination)> handler) const
{
    return wrap<KeyPressNode>(m_node, KeyPressNode::Handler(std::move(handler)));
}

View View::allowsHitTesting(bool enabled) const
{
    // Enabling adds no node, so it does not undo an inner call: false followed by true still
    // leaves the HitTestingNode in the tree.
    if (enabled)
        return *this;
    return wrap<HitTestingNode>(m_node);
}

QRectF View::frame() const
{
    // The outermost node's frame: after padding(8) this is the padding node's, not that of the
    // content inside.
    return m_node->layout.frame;
}

bool View::isNothing() const
{
    // Looks at the outermost node without descending, so an empty view with padding around it no
    // longer counts as nothing.
    return dynamic_cast<const EmptyNode *>(m_node.get()) != nullptr;
}

int View::measurementCount() const
{
    // Counts for the outermost node; the children's own counts are not added.
    return m_node->cache.measurements;
}

} // namespace vorn
