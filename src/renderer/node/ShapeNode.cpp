#include "renderer/node/ShapeNode.h"

#include "renderer/paint/Brush.h"
#include "renderer/paint/KeptPicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <cmath>

namespace vorn {

namespace {

// Rows of device pixels filled by one call. Qt's raster engine hands a fill of more than about
// a hundred spans that is not a plain opaque colour to its thread pool and waits for it; for the
// shapes of a screen the hand-over costs far more than the pixels. A clip on whole device rows
// cuts the spans without changing any pixel's coverage.
constexpr int bandRows = 16;

bool fillsInParallel(const QPainter &painter)
{
    const QBrush &brush = painter.brush();
    return painter.opacity() < 1 || brush.style() != Qt::SolidPattern || !brush.color().isValid()
        || brush.color().alpha() < 255 || painter.compositionMode() != QPainter::CompositionMode_SourceOver;
}

// The pixels a fill of `path` can reach on a raster device: its bounds cut to the device and to
// the clip while still floating point. A board's padding can make a finite frame far larger than
// a QRect holds, and converting that to whole pixels would overflow.
QRect reachedPixels(const QPainter &painter, const QTransform &transform, const QPainterPath &path)
{
    const QPaintDevice *device = painter.device();
    QRectF reached = transform.mapRect(path.controlPointRect())
        & QRectF(0, 0, device ? device->width() : 0, device ? device->height() : 0);
    if (painter.hasClipping())
        reached &= transform.mapRect(painter.clipBoundingRect());
    return reached.toAlignedRect();
}

void fillInBands(QPainter &painter, const QPainterPath &path)
{
    const QTransform transform = painter.worldTransform();
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !fillsInParallel(painter)
        || transform.isRotating()) {
        painter.drawPath(path);
        return;
    }
    const QRect device = reachedPixels(painter, transform, path);
    if (device.height() <= bandRows) {
        painter.drawPath(path);
        return;
    }
    for (int top = device.top(); top <= device.bottom(); top += bandRows) {
        painter.save();
        painter.resetTransform();
        painter.setClipRect(QRect(device.left(), top, device.width(), bandRows), Qt::IntersectClip);
        painter.setWorldTransform(transform);
        painter.drawPath(path);
        painter.restore();
    }
}

// The device pixels inside `picture` that a fill of `shape` over `frame` covers wholly: all but
// a band as wide as the corners' rounding, plus a pixel for the antialiased edge.
QRect whollyCovered(
    const KeptPicture &picture, const Shape &shape, const QRectF &frame, const QTransform &transform)
{
    const double shortSide = std::min(frame.width(), frame.height());
    double rounding = 0;
    if (shape.kind == Shape::Kind::Circle)
        return {};
    if (shape.kind == Shape::Kind::Capsule)
        rounding = shortSide / 2;
    else if (shape.kind == Shape::Kind::RoundedRectangle)
        rounding = std::isfinite(shape.cornerRadius) ? std::clamp(shape.cornerRadius, 0.0, shortSide / 2) : 0;
    const int across = int(std::ceil(rounding * std::abs(transform.m11()))) + 1;
    const int down = int(std::ceil(rounding * std::abs(transform.m22()))) + 1;
    return picture.image.rect().adjusted(across, down, -across, -down);
}

// Copies the kept picture of an opaque fill as its edges around a plain fill of the inside,
// which writes pixels without reading them; a translucent fill is copied whole.
void drawFill(QPainter &painter, const KeptPicture &picture, const QRect &inside, const QColor &color)
{
    if (inside.isEmpty() || color.alpha() < 255 || painter.opacity() < 1) {
        drawKeptPicture(painter, picture);
        return;
    }
    const QRect whole = picture.image.rect();
    DevicePixels device(painter);
    device.draw(picture, QRect(0, 0, whole.width(), inside.top()));
    device.draw(picture, QRect(0, inside.top(), inside.left(), inside.height()));
    device.draw(picture,
        QRect(inside.right() + 1, inside.top(), whole.width() - inside.right() - 1, inside.height()));
    device.draw(picture, QRect(0, inside.bottom() + 1, whole.width(), whole.height() - inside.bottom() - 1));
    painter.fillRect(inside.translated(picture.corner), color);
}

} // namespace

bool ShapeNode::paintKept(QPainter &painter, const QColor &color) const
{
    const QRectF &frame = layout.frame;
    const PictureKey key { ShapePicture, std::uint64_t(m_shape.kind), keyBits(m_shape.cornerRadius),
        keyBits(frame.width()), keyBits(frame.height()), color.rgba64() };
    const std::optional<KeptPicture> picture = keptPicture(painter, frame, key, [&](QPainter &pictured) {
        pictured.setPen(Qt::NoPen);
        pictured.setBrush(color);
        pictured.drawPath(m_shape.path(frame));
    });
    if (!picture)
        return false;
    drawFill(painter, *picture, whollyCovered(*picture, m_shape, frame, painter.combinedTransform()), color);
    return true;
}

QSizeF ShapeNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &)
{
    return proposal.replacingUnspecified({ idealLength, idealLength });
}

void ShapeNode::paint(PaintContext &context) const
{
    const QRectF &frame = layout.frame;
    if (!std::isfinite(frame.width()) || !std::isfinite(frame.height()) || !context.isVisible(frame))
        return;
    QPainter &painter = *context.painter;
    const QBrush brush = brushFor(m_fill, environment().appearance, frame);
    const bool opaqueRectangle = m_shape.kind == Shape::Kind::Rectangle && brush.isOpaque();
    if (brush.style() == Qt::SolidPattern && !opaqueRectangle && paintKept(painter, brush.color()))
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    if (m_shape.kind == Shape::Kind::Rectangle) {
        painter.drawRect(frame);
        return;
    }
    if (m_pathFrame != frame || m_path.isEmpty()) {
        m_path = m_shape.path(frame);
        m_pathFrame = frame;
    }
    fillInBands(painter, m_path);
}

} // namespace vorn
