#include "renderer/text/PaintedItems.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

namespace vorn {

namespace {

class RecordingEngine final : public QPaintEngine
{
public:
    explicit RecordingEngine(std::vector<PaintedItem> &items)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_items(items)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    // Decorations are drawn as shapes, which are of no interest here.
    void drawPath(const QPainterPath &) override { }
    void drawRects(const QRectF *, int) override { }
    void drawLines(const QLineF *, int) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }

    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        const QFont font = item.font();
        m_items.push_back({ position.x(), item.width(), font.underline(), font.strikeOut() });
    }

private:
    std::vector<PaintedItem> &m_items;
};

// As the reference device that lines are laid out against: 72 dots per inch.
class RecordingDevice final : public QPaintDevice
{
public:
    explicit RecordingDevice(std::vector<PaintedItem> &items)
        : m_engine(items)
    {
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 20;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        default:
            return 1 << 10;
        }
    }

private:
    mutable RecordingEngine m_engine;
};

} // namespace

std::vector<PaintedItem> paintedItems(const QTextLine &line)
{
    std::vector<PaintedItem> items;
    RecordingDevice device(items);
    QPainter painter(&device);
    line.draw(&painter, QPointF(0, 0));
    painter.end();
    return items;
}

} // namespace vorn
