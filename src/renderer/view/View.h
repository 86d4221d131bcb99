#pragma once

#include "renderer/core/Color.h"
#include "renderer/core/Environment.h"
#include "renderer/core/Font.h"
#include "renderer/core/Geometry.h"
#include "renderer/core/Shape.h"
#include "renderer/layout/FrameLayout.h"

#include <QKeyCombination>
#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class Node;
struct Layer;

// A handle on one element of a view tree. Modifiers wrap the view and return the wrapper, so
// they read from the inside out: `Text(t).padding(8).background(...)` pads the text and lays
// the background behind the padded text. A view stands at one place in one tree.
class View
{
public:
    View(); // nothing: takes no space and draws nothing
    explicit View(std::shared_ptr<Node> node)
        : m_node(std::move(node))
    {
    }

    // Layout
    View padding(double length) const;
    View padding(EdgeInsets insets) const;
    View frame(std::optional<double> width, std::optional<double> height,
        Alignment alignment = Alignment::center()) const;
    View frame(const FlexibleFrame &frame) const;
    View fixedSize(bool horizontal = true, bool vertical = true) const;
    View layoutPriority(double priority) const;

    // Layers and drawing
    View background(const View &view, Alignment alignment = Alignment::center()) const;
    View overlay(const View &view, Alignment alignment = Alignment::center()) const;
    View clipShape(Shape shape) const;
    View clipped() const;
    View opacity(double opacity) const;
    // An opacity read each time the view is painted: a fade then only paints again.
    View opacity(std::function<double()> opacity) const;
    View shadow(AppearanceColor color, double radius, double x = 0, double y = 0) const;
    View scaleEffect(double scale, UnitPoint anchor = UnitPoint::center()) const;
    // A scale read each time the view is painted, as the opacity above.
    View scaleEffect(std::function<double()> scale, UnitPoint anchor = UnitPoint::center()) const;
    // Fades the content as one picture under an enclosing opacity (the default fades each
    // drawing on its own).
    View compositingGroup() const;
    // Paints the content once into one picture and copies it on later paints; see FlattenedNode
    // for when it paints again and what `picture` receives.
    View flattened(std::shared_ptr<Layer> picture = {}, std::function<bool()> animating = {}) const;

    // Environment
    View font(const Font &font) const;
    View foregroundStyle(const AppearanceColor &color) const;
    View lineLimit(std::optional<int> lines) const;
    View multilineTextAlignment(HorizontalAlignment alignment) const;
    View minimumScaleFactor(double factor) const;
    View appearance(Appearance appearance) const;
    View vornCardFill(const AppearanceColor &color) const;
    View environment(const QString &key, const QVariant &value) const;
    View transformEnvironment(std::function<void(Environment &)> change) const;

    // Input
    View onTap(std::function<void()> action) const;
    View onKeyPress(std::function<bool(QKeyCombination)> handler) const;
    View allowsHitTesting(bool enabled) const;

    // What the last layout made of this view: its frame in the tree's coordinates, in points.
    QRectF frame() const;
    // True for View() itself, before any modifier: a view that draws nothing and takes no space.
    bool isNothing() const;
    // How often the view's own sizing ran (cached answers not counted).
    int measurementCount() const;
    Node *node() const { return m_node.get(); }
    const std::shared_ptr<Node> &nodePointer() const { return m_node; }

private:
    std::shared_ptr<Node> m_node;
};

} // namespace vorn
