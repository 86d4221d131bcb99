#include "renderer/paint/KeptPicture.h"

#include <QCache>
#include <QHashFunctions>
#include <QMutex>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>

namespace vorn {

namespace {

// The largest picture kept, in device pixels: a card of a 4K screen, not a whole screen.
constexpr double maximumPixels = 1024.0 * 1024.0;
constexpr qsizetype cacheKibibytes = 64 * 1024;
// Drawings asked for once at their placement, whose picture is kept at the next ask: those of a
// few screens. An animation asks for every frame at another scale and never again; kept at once,
// the dots of a card change filled the cache with 300 such pictures a minute.
constexpr qsizetype askedOnceKept = 4096;
// Device positions whose pixels can be counted in an int; far beyond any screen.
constexpr double maximumPosition = 1 << 24;

struct FullKey
{
    PictureKey drawing;
    PicturePlacement placement;

    friend bool operator==(const FullKey &, const FullKey &) = default;
};

size_t qHash(const FullKey &key, size_t seed = 0)
{
    return qHashRange(key.placement.begin(), key.placement.end(),
        qHashRange(key.drawing.begin(), key.drawing.end(), seed));
}

// A picture cut to the pixels the drawing reached, and where the cut begins.
struct Cut
{
    QImage image;
    QPoint shift;
};

struct PictureCache
{
    QMutex mutex;
    QCache<FullKey, Cut> pictures { cacheKibibytes };
    QCache<FullKey, bool> askedOnce { askedOnceKept };
};

PictureCache &pictureCache()
{
    static PictureCache cache;
    return cache;
}

double pixelRatio(const QPainter &painter)
{
    return painter.device() ? painter.device()->devicePixelRatio() : 1;
}

// From the painter's coordinates to the device's own pixels (its pixel ratio is part of the view
// transform), without the offset of a widget painted into its window's buffer, which drawing
// adds again.
QTransform toDevicePixels(const QPainter &painter)
{
    return painter.combinedTransform();
}

bool drawsLikeAPicture(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && !painter.viewTransformEnabled()
        && toDevicePixels(painter).type() <= QTransform::TxScale
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

QImage rasterise(const QPainter &painter, QSize pixels, const QTransform &toPicture,
    const std::function<void(QPainter &)> &draw)
{
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // Painted through a second image over the same pixels: an image keeps the paint engine of its
    // first painter for as long as it lives (2.5 KB measured, more than most texts' pixels), and
    // the picture outlives its painting.
    QImage canvas(
        picture.bits(), picture.width(), picture.height(), picture.bytesPerLine(), picture.format());
    QPainter pictured(&canvas);
    pictured.setRenderHints(painter.renderHints());
    pictured.setFont(painter.font());
    pictured.setTransform(toPicture);
    draw(pictured);
    pictured.end();
    return picture;
}

bool rowIsClear(const QImage &image, int y, int left, int right)
{
    const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    return std::all_of(pixels + left, pixels + right, [](QRgb pixel) { return qAlpha(pixel) == 0; });
}

bool columnIsClear(const QImage &image, int x, int top, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        if (qAlpha(reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]) != 0)
            return false;
    }
    return true;
}

// Leaves out the clear rows and columns around the drawing, which copying would only read: a
// text's picture has room for glyphs reaching past its frame that few glyphs use.
Cut cutToDrawing(const QImage &picture)
{
    int top = 0;
    int bottom = picture.height();
    int left = 0;
    int right = picture.width();
    while (top < bottom && rowIsClear(picture, top, left, right))
        ++top;
    while (bottom > top && rowIsClear(picture, bottom - 1, left, right))
        --bottom;
    while (left < right && columnIsClear(picture, left, top, bottom))
        ++left;
    while (right > left && columnIsClear(picture, right - 1, top, bottom))
        --right;
    if (top == bottom || left == right)
        return {};
    const QRect drawn(left, top, right - left, bottom - top);
    return { drawn == picture.rect() ? picture : picture.copy(drawn), drawn.topLeft() };
}

} // namespace

std::uint64_t keyBits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

namespace {

// Where a drawing's picture goes in device pixels, and what it is made for.
struct Placed
{
    FullKey full;
    QPoint corner;
    QSize pixels;
    QTransform toPicture;
};

// None where copying a picture would not give a direct drawing's pixels or is not worth it.
std::optional<Placed> place(QPainter &painter, const QRectF &area, const PictureKey &key)
{
    if (!drawsLikeAPicture(painter))
        return std::nullopt;
    // Device pixels, which on a high-density screen are finer than the painter's own.
    const QTransform transform = toDevicePixels(painter);
    const QRectF device = transform.mapRect(area);
    const auto placeable = [](double position) { return std::abs(position) <= maximumPosition; };
    if (!(device.width() * device.height() <= maximumPixels) || !placeable(device.left())
        || !placeable(device.top()) || !placeable(device.right()) || !placeable(device.bottom()))
        return std::nullopt;
    const QPoint corner(int(std::floor(device.left())), int(std::floor(device.top())));
    const QSize pixels(int(std::ceil(device.right())) - corner.x(), int(std::ceil(device.bottom())) - corner.y());
    const QPointF offset = device.topLeft() - QPointF(corner);
    return Placed { { key,
                        { keyBits(transform.m11()), keyBits(transform.m22()), keyBits(offset.x()),
                            keyBits(offset.y()), std::uint64_t(painter.renderHints().toInt()) } },
        corner, pixels, transform * QTransform::fromTranslate(-corner.x(), -corner.y()) };
}

Cut pictureOf(const QPainter &painter, const Placed &placed, const std::function<void(QPainter &)> &draw)
{
    return placed.pixels.isEmpty() ? Cut()
                                   : cutToDrawing(rasterise(painter, placed.pixels, placed.toPicture, draw));
}

} // namespace

std::optional<KeptPicture> keptPicture(
    QPainter &painter, const QRectF &area, const PictureKey &key, const std::function<void(QPainter &)> &draw)
{
    const std::optional<Placed> placed = place(painter, area, key);
    if (!placed)
        return std::nullopt;
    PictureCache &cache = pictureCache();
    const QMutexLocker lock(&cache.mutex);
    if (const Cut *kept = cache.pictures.object(placed->full))
        return KeptPicture { kept->image, placed->corner + kept->shift };
    // Drawn from a picture even when none is kept, so that its pixels are those of every later paint.
    const Cut cut = pictureOf(painter, *placed, draw);
    if (cache.askedOnce.remove(placed->full))
        cache.pictures.insert(
            placed->full, new Cut(cut), std::max<qsizetype>(1, cut.image.sizeInBytes() / 1024));
    else
        cache.askedOnce.insert(placed->full, new bool(true));
    return KeptPicture { cut.image, placed->corner + cut.shift };
}

std::optional<KeptPicture> OwnPicture::picture(
    QPainter &painter, const QRectF &area, const PictureKey &key, const std::function<void(QPainter &)> &draw)
{
    const std::optional<Placed> placed = place(painter, area, key);
    if (!placed)
        return std::nullopt;
    const std::pair asked(placed->full.drawing, placed->full.placement);
    if (m_asked != asked) {
        m_asked = asked;
        m_image = QImage();
        m_made = false;
        return std::nullopt;
    }
    if (!m_made) {
        Cut cut = pictureOf(painter, *placed, draw);
        m_image = std::move(cut.image);
        m_shift = cut.shift;
        m_made = true;
    }
    return KeptPicture { m_image, placed->corner + m_shift };
}

KeptPictureFigures keptPictureFigures()
{
    PictureCache &cache = pictureCache();
    const QMutexLocker lock(&cache.mutex);
    return { qint64(cache.pictures.totalCost()) * 1024, cache.pictures.size() };
}

void drawKeptPicture(QPainter &painter, const KeptPicture &picture)
{
    DevicePixels(painter).draw(picture, picture.image.rect());
}

DevicePixels::DevicePixels(QPainter &painter)
    : m_painter(painter)
    , m_transform(painter.worldTransform())
{
    // The device's own scale stays under the world transform: undo it.
    const double ratio = pixelRatio(painter);
    m_painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
}

DevicePixels::~DevicePixels()
{
    m_painter.setWorldTransform(m_transform);
}

void DevicePixels::draw(const KeptPicture &picture, const QRect &part)
{
    if (!picture.image.isNull() && !part.isEmpty())
        m_painter.drawImage(picture.corner + part.topLeft(), picture.image, part);
}

} // namespace vorn
