#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QPainter;

namespace vorn {

// Everything a drawing's pixels depend on besides the painter's scale and the drawing's place
// within a device pixel, which the cache adds. The first word names the kind of drawing.
using PictureKey = std::array<std::uint64_t, 7>;
// What a picture's pixels depend on besides its drawing: the painter's scale across and down, the
// drawing's offset within a device pixel, and the render hints.
using PicturePlacement = std::array<std::uint64_t, 5>;
enum PictureKind : std::uint64_t { ShapePicture = 1, TextPicture };

std::uint64_t keyBits(double value);

// A drawing rasterised once into device pixels and copied on later paints.
struct KeptPicture
{
    QImage image;
    QPoint corner; // device position of the image's top-left pixel
};

// The picture of what `draw` paints inside `area` (tree coordinates) under `painter`'s transform,
// from a cache bounded by bytes, drawn by `draw` when the cache lacks it. `draw` receives a
// painter set up as `painter` but moved by whole pixels onto the picture, so the picture holds
// exactly the coverage a direct drawing would give. The cache keeps a picture from the second
// time it is asked for at its placement, so that a drawing made once (an animation's frame)
// leaves none. None where copying a picture would not give a direct drawing's pixels or is not
// worth it: a device other than a raster, a rotating transform, another composition mode than
// source-over, or an area larger than the cache takes in one picture.
std::optional<KeptPicture> keptPicture(
    QPainter &painter, const QRectF &area, const PictureKey &key, const std::function<void(QPainter &)> &draw);

// The picture that one drawing keeps of itself alone, as a text keeps its glyphs at its placement:
// nothing else could find it again, so it lives and dies with its drawing rather than taking room
// in the shared cache until pushed out. It holds the picture of the last key and placement asked
// for, made at the second ask in a row.
class OwnPicture
{
public:
    // As keptPicture(), from this picture; but none at the first ask, when the caller draws
    // directly.
    std::optional<KeptPicture> picture(QPainter &painter, const QRectF &area, const PictureKey &key,
        const std::function<void(QPainter &)> &draw);

private:
    std::optional<std::pair<PictureKey, PicturePlacement>> m_asked;
    bool m_made = false;
    QImage m_image;
    QPoint m_shift;
};

// What the shared cache's pictures hold in memory (their pixels, as the cache counts them) and
// how many there are; for the player's memory report.
struct KeptPictureFigures
{
    qint64 bytes = 0;
    qsizetype count = 0;
};
KeptPictureFigures keptPictureFigures();

// Draws `picture` at its device position.
void drawKeptPicture(QPainter &painter, const KeptPicture &picture);

// Sets `painter` to draw in device pixels for its lifetime, then gives back its transform; cheaper
// than saving and restoring the painter's whole state. Device pixels are the device's own, also
// on a high-density screen.
class DevicePixels
{
public:
    explicit DevicePixels(QPainter &painter);
    ~DevicePixels();
    DevicePixels(const DevicePixels &) = delete;
    DevicePixels &operator=(const DevicePixels &) = delete;

    // Draws `part` (picture pixels) of `picture` at its place.
    void draw(const KeptPicture &picture, const QRect &part);

private:
    QPainter &m_painter;
    QTransform m_transform;
};

} // namespace vorn
