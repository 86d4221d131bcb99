#pragma once

#include "renderer/node/Node.h"

#include <QImage>

namespace vorn {

// GCC 12 takes the scoped enumerator Fill for a shadow of the type Fill, which it cannot be.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class ContentMode {
    Stretch, // fills the frame, aspect ratio ignored
    Fit, // the whole image inside the frame, aspect ratio kept
    Fill // the frame covered, aspect ratio kept, the overflow cut away
};
#pragma GCC diagnostic pop

// A bitmap that takes the space it is offered (its own size where nothing is offered) and draws
// itself in it by its content mode, never outside its frame.
class ImageNode : public Node
{
public:
    ImageNode(QImage image, ContentMode mode)
        : m_image(std::move(image))
        , m_mode(mode)
    {
    }

    void paint(PaintContext &context) const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;

private:
    QImage m_image;
    ContentMode m_mode;
};

// Where an image of `imageSize` is drawn in `frame` by `mode`.
QRectF imageRect(QSizeF imageSize, const QRectF &frame, ContentMode mode);

} // namespace vorn
