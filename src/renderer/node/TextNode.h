#pragma once

#include "renderer/node/Node.h"
#include "renderer/text/AttributedText.h"
#include "renderer/text/ShapedText.h"
#include "renderer/text/TextMetrics.h"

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
    struct Fitted
    {
        std::shared_ptr<const TextMetrics> metrics;
        LineBreaks breaks;
    };

    const std::shared_ptr<const TextMetrics> &metrics() const;
    std::shared_ptr<const TextMetrics> scaledMetrics(double scale) const;
    int maxLines(std::optional<double> height) const;
    // The lines for an offer, in a font shrunk toward the environment's minimum scale factor
    // when the text would otherwise be cut.
    Fitted fit(double width, std::optional<double> height) const;

    AttributedText m_text;
    bool m_strikethrough = false;
    QFont m_font;
    // Shaped once per font; every measurement after that is arithmetic over its advances.
    mutable std::shared_ptr<const TextMetrics> m_metrics;
    mutable std::vector<std::pair<double, std::shared_ptr<const TextMetrics>>> m_scaledMetrics;
    // The drawable lines of the last placement, kept while the frame and font stay the same.
    std::shared_ptr<const ShapedText> m_placed;
    QSizeF m_placedSize;
};

} // namespace vorn
