#pragma once

#include "renderer/node/Node.h"
#include "renderer/paint/Layer.h"

#include <QTransform>
#include <functional>
#include <memory>

namespace vorn {

// Paints its content once into one layer and copies the layer on later paints, at the painter's
// opacity, so that a fade of the content only blends a picture. The layer is painted again after
// a layout that placed the node or anything inside it anew (a new frame, a new measurement, a
// press, another environment), when the painter's transform changes, and on every paint while
// `animating` answers true (something inside changes at paint time) and once more after that.
// Each layer it paints is also handed to `picture`, so that its owner can keep the last one after
// the tree is gone.
class FlattenedNode : public ModifierNode
{
public:
    FlattenedNode(NodePtr child, std::shared_ptr<Layer> picture, std::function<bool()> animating)
        : ModifierNode(std::move(child))
        , m_picture(picture ? std::move(picture) : std::make_shared<Layer>())
        , m_animating(std::move(animating))
    {
    }

    void paint(PaintContext &context) const override;

protected:
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    std::shared_ptr<Layer> m_picture;
    std::function<bool()> m_animating;
    mutable bool m_kept = false;
    mutable bool m_keptWhileAnimating = false;
    mutable QTransform m_keptTransform;
};

} // namespace vorn
