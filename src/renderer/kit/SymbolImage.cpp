/*
 * Draws named symbols by asking a process-wide provider for an image at paint time and recolouring
 * it. SymbolImage stores just the name and size, so a provider set later still serves views made
 * earlier.
 */
#include "renderer/kit/SymbolImage.h"

#include "renderer/kit/KitColors.h"
#include "renderer/node/Node.h"
#include "renderer/view/ViewBuilders.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

SymbolProvider &provider()
{
    static SymbolProvider instance;
    return instance;
}

// Draws the provider's image as a template: its alpha in the current foreground colour.
class SymbolNode : public Node
{
public:
    // A negative or non-finite size becomes 0, which keeps NaN out of the layout.
    SymbolNode(QString name, double size)
        : m_name(std::move(name))
        , m_size(std::isfinite(size) ? std::max(0.0, size) : 0)
    {
    }

    void paint(PaintContext &context) const override
    {
        if (!provider() || layout.frame.isEmpty() || !context.isVisible(layout.frame))
            return;
        QPainter &painter = *context.painter;
        // The root of the determinant is the mean scale of both axes: a transform scaling by 2 has
        // determinant 4, so 20 points ask for 40 pixels. The absolute value allows for mirroring.
        const double scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
        const double edge = std::ceil(m_size * scale);
        // Checked before the conversion to int, which is undefined for values out of range.
        if (!std::isfinite(edge) || edge > 4096)
            return;
        const int pixels = std::max(1, int(edge));
        QImage image = provider()(m_name, pixels);
        if (image.isNull())
            return;
        // SourceIn needs an alpha channel to keep the glyph's shape while replacing its colour.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&image);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        const Environment &env = environment();
        tint.fillRect(image.rect(), env.foreground.value_or(labelColor()).resolve(env.appearance));
        // Painting on the image must end before the image is drawn itself.
        tint.end();
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(layout.frame, image);
        painter.restore();
    }

protected:
    QSizeF sizeThatFits(const ProposedSize &, const LayoutPass &) override { return { m_size, m_size }; }

private:
    QString m_name;
    double m_size;
};

} // namespace

void setSymbolProvider(SymbolProvider symbolProvider)
{
    provider() = std::move(symbolProvider);
}

View SymbolImage(const QString &name, double size)
{
    return View(std::make_shared<SymbolNode>(name, size));
}

} // namespace vorn
