#pragma once

#include "renderer/node/Node.h"

#include <QString>
#include <memory>

class QSvgRenderer;

namespace vorn {

// A vector image (SVG) that takes the space it is offered (its own size where nothing is
// offered) and draws itself inside it with its aspect ratio kept. A template image is drawn as a
// silhouette in the foreground colour, as icons are.
class VectorImageNode : public Node
{
public:
    VectorImageNode(std::shared_ptr<QSvgRenderer> renderer, bool isTemplate);
    ~VectorImageNode() override;

    void paint(PaintContext &context) const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
    bool m_template;
};

} // namespace vorn
