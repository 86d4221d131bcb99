/*
 * Turns declarative calls into a tree of layout and drawing nodes: a builder creates a node, wraps
 * it in a View handle and leaves sizing and painting to later passes over the tree. Containers
 * take their children as views and pass on the node pointers, so the handles may go while the tree
 * keeps the nodes. Builders that take a callback returning a View adapt it to return a node, which
 * lets content be built later. The one state shared between calls is the cache of parsed vector
 * images.
 */
#include "renderer/view/ViewBuilders.h"

#include "renderer/node/ButtonNode.h"
#include "renderer/node/CanvasNode.h"
#include "renderer/node/LayerPictureNode.h"
#include "renderer/node/ReaderNode.h"
#include "renderer/node/ShapeNode.h"
#include "renderer/node/SpacerNode.h"
#include "renderer/node/StackNode.h"
#include "renderer/node/TextNode.h"
#include "renderer/node/VectorImageNode.h"
#include "renderer/node/ZStackNode.h"

#include <QSvgRenderer>
#include <map>

namespace vorn {

namespace {

// Keeps order and count, which Grid relies on to match cells to its row shapes.
std::vector<NodePtr> nodes(const std::vector<View> &views)
{
    std::vector<NodePtr> result;
    result.reserve(views.size());
    for (const View &view : views)
        result.push_back(view.nodePointer());
    return result;
}

// A child that is nothing takes no place in a stack, and so no spacing either: an empty hook,
// such as a row card's marks, leaves its stack as if it were not there.
Stack makeStack(Axis axis, std::vector<View> children)
{
    // Only a bare View() goes: View().padding(4) is no longer nothing and stays. Of three children
    // with one nothing, two remain, with one gap of 8 between them instead of two.
    std::erase_if(children, [](const View &child) { return child.isNothing(); });
    return Stack(std::make_shared<StackNode>(
        StackStyle { axis, CrossAlignment::Center, defaultSpacing }, nodes(children)));
}

} // namespace

Stack VStack(std::vector<View> children)
{
    return makeStack(Axis::Vertical, std::move(children));
}

Stack HStack(std::vector<View> children)
{
    return makeStack(Axis::Horizontal, std::move(children));
}

View ZStack(std::vector<View> children, Alignment alignment)
{
    // Views that are nothing are not removed here, unlike in makeStack.
    return View(std::make_shared<ZStackNode>(alignment, nodes(children)));
}

TextView Text(const QString &text)
{
    return TextView(std::make_shared<TextNode>(AttributedText::plain(text)));
}

TextView Text(const AttributedText &text)
{
    return TextView(std::make_shared<TextNode>(text));
}

View Spacer(double minLength)
{
    return View(std::make_shared<SpacerNode>(minLength));
}

View Divider()
{
    return View(std::make_shared<DividerNode>());
}

View ShapeView(Shape shape, const Fill &fill)
{
    return View(std::make_shared<ShapeNode>(shape, fill));
}

View Rectangle(const Fill &fill)
{
    return ShapeView(Shape::rectangle(), fill);
}

View RoundedRectangle(double cornerRadius, const Fill &fill)
{
    return ShapeView(Shape::roundedRectangle(cornerRadius), fill);
}

View Capsule(const Fill &fill)
{
    return ShapeView(Shape::capsule(), fill);
}

View Circle(const Fill &fill)
{
    return ShapeView(Shape::circle(), fill);
}

View LayerPicture(std::shared_ptr<const Layer> layer)
{
    return View(std::make_shared<LayerPictureNode>(std::move(layer)));
}

View Image(const QImage &image, ContentMode mode)
{
    return View(std::make_shared<ImageNode>(image, mode));
}

View VectorImage(const QString &path, bool isTemplate)
{
    // Icons repeat on a screen and across drawings; each file is parsed once. Main thread only.
    static std::map<QString, std::shared_ptr<QSvgRenderer>> renderers;
    // A path that fails to load is cached like any other, so a file that appears or changes later
    // is not read again until the cache is emptied.
    auto found = renderers.find(path);
    if (found == renderers.end()) {
        // Bounds the cache: the 513th distinct path empties it and starts anew. Renderers are
        // shared pointers, so one still held elsewhere outlives the clearing.
        if (renderers.size() >= 512)
            renderers.clear();
        found = renderers.emplace(path, std::make_shared<QSvgRenderer>(path)).first;
    }
    return View(std::make_shared<VectorImageNode>(found->second, isTemplate));
}

View Canvas(std::function<void(QPainter &, const QRectF &, const Environment &)> draw)
{
    return View(std::make_shared<CanvasNode>(std::move(draw)));
}

View Button(const View &label, std::function<void()> action, std::function<View(const View &, bool)> style)
{
    // Stays empty without a style. Wrapping an empty function would give a callable that looks set
    // and throws when called.
    ButtonNode::Style build;
    if (style) {
        build = [style = std::move(style)](NodePtr labelNode, bool pressed) {
            return style(View(std::move(labelNode)), pressed).nodePointer();
        };
    }
    return View(std::make_shared<ButtonNode>(label.nodePointer(), std::move(action), std::move(build)));
}

View Grid(std::vector<GridRow> rows, GridStyle style)
{
    std::vector<GridLayout::Row> shape;
    std::vector<View> cells;
    for (GridRow &row : rows) {
        // The shape records what the flat list of cells cannot show: how many belong to the row
        // and whether a background precedes them. A row of two cells with a background adds three
        // views, yet its count is 2.
        shape.push_back(
            { int(row.cells.size()), row.spansAllColumns, row.top, row.bottom, row.background.has_value() });
        // The background must come directly before its row's cells, the same order for each row.
        // Cells that are nothing are kept, as dropping one would shift those after it.
        if (row.background)
            cells.push_back(std::move(*row.background));
        for (View &cell : row.cells)
            cells.push_back(std::move(cell));
    }
    return CustomLayout(std::make_shared<GridLayout>(std::move(style), std::move(shape)), std::move(cells));
}

View CustomLayout(std::shared_ptr<const Layout> layout, std::vector<View> children)
{
    return View(std::make_shared<LayoutNode>(std::move(layout), nodes(children)));
}

View EnvironmentReader(std::function<View(const Environment &)> build)
{
    // The lambda returns the node pointer by value, so the node outlives the temporary View that
    // build returned; returning a reference would leave it dangling.
    return View(std::make_shared<EnvironmentReaderNode>(
        [build = std::move(build)](const Environment &env) { return build(env).nodePointer(); }));
}

View GeometryReader(std::function<View(QSizeF)> build)
{
    return View(std::make_shared<GeometryReaderNode>(
        [build = std::move(build)](QSizeF size) { return build(size).nodePointer(); }));
}

} // namespace vorn
