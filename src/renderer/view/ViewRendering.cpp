#include "renderer/view/ViewRendering.h"

#include "renderer/layout/Placement.h"
#include "renderer/node/Node.h"

#include <QPainter>

namespace vorn {

namespace {

// Far beyond any screen; keeps a wrong size from asking for gigabytes.
constexpr double maximumImageEdge = 16384;

} // namespace

void layoutView(const View &root, QSizeF size, const Environment &environment)
{
    Node *node = root.node();
    const LayoutPass pass = LayoutPass::next(node->cache.pass);
    // The environment of the last pass when equal, so that every node sees it unchanged by its
    // address.
    EnvironmentPtr shared = node->sharedEnvironment();
    if (!shared || *shared != environment)
        shared = std::make_shared<const Environment>(environment);
    node->resolve(shared, pass);
    node->keepMeasurements(pass);
    const QSizeF measured = node->measure(ProposedSize::of(size), pass);
    node->place(alignedRect(QRectF(QPointF(0, 0), size), measured, Alignment::center()), pass);
}

void paintView(const View &root, QPainter &painter, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    QRectF device(0, 0, painter.device()->width(), painter.device()->height());
    if (painter.hasClipping())
        device &= painter.clipBoundingRect();
    PaintContext context { &painter, painter.worldTransform().inverted().mapRect(device) };
    root.node()->paint(context);
    painter.restore();
}

QImage renderImage(
    const View &root, QSizeF size, const Environment &environment, double scale, QColor background)
{
    const QSizeF pixels = size * scale;
    // Checked before the conversion to whole pixels, which is undefined beyond the int range.
    const auto drawable = [](double edge) { return edge >= 0 && edge <= maximumImageEdge; };
    if (!drawable(pixels.width()) || !drawable(pixels.height()) || !(scale > 0))
        return {};
    layoutView(root, size, environment);
    QImage image(pixels.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    paintView(root, painter, scale);
    return image;
}

bool clickView(const View &root, QPointF point)
{
    Node *target = root.node()->hitTest(point);
    return target && target->click();
}

bool keyPressView(const View &root, QKeyCombination key)
{
    return root.node()->keyPress(key);
}

} // namespace vorn
