#pragma once

#include "renderer/node/Node.h"
#include "renderer/text/AttributedText.h"
#include "renderer/text/ShapedText.h"

#include <QFont>
#include <memory>
#include <vector>

namespace vorn {

// Text in the environment's font, colour and line limit: wrapped at word boundaries to the width
// it is offered, cut with "…" after the last line that fits the limit or the offered height.
class TextNode : public Node
{
public:
    explicit TextNode(AttributedText text)
        : m_text(std::move(text))
    {
    }

    void setStrikethrough(bool strikethrough) { m_strikethrough = strikethrough; }

    void resolve(const EnvironmentPtr &environment, const LayoutPass &pass) override;
    double firstBaseline(QSizeF size, const LayoutPass &pass) override;
    void paint(PaintContext &context) const override;

    // The text as laid out in the node's frame.
    std::shared_ptr<const ShapedText> shapedInFrame() const;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    std::shared_ptr<const ShapedText> shaped(double width, std::optional<double> height) const;
    std::shared_ptr<const ShapedText> shapedWithLines(double width, int maxLines) const;

    struct Shaping
    {
        double width;
        int maxLines;
        std::shared_ptr<const ShapedText> text;
    };

    AttributedText m_text;
    bool m_strikethrough = false;
    QFont m_font;
    // Shapings survive layout passes while the font stays the same; a node is measured at a
    // few widths only (its minimum, its ideal and its share).
    mutable std::vector<Shaping> m_shapings;
    std::shared_ptr<const ShapedText> m_placed;
};

} // namespace vorn
