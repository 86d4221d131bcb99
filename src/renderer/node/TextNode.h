#pragma once

#include "renderer/node/Node.h"
#include "renderer/paint/KeptPicture.h"
#include "renderer/text/AttributedText.h"
#include "renderer/text/ShapedText.h"
#include "renderer/text/TextMetrics.h"

#include <QFont>
#include <array>
#include <limits>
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
        std::shared_ptr<const LineBreaks> breaks;
    };

    void resolveShrinking();
    const std::shared_ptr<const TextMetrics> &metrics() const;
    std::shared_ptr<const TextMetrics> scaledMetrics(double scale) const;
    int maxLines(std::optional<double> height) const;
    // The lines for an offer, in a font shrunk toward the environment's minimum scale factor
    // when the text would otherwise be cut.
    Fitted fit(double width, int lines) const;
    // The size at a zero or an unbounded width, from what the metrics found once for all
    // passes; none where only the full fit can tell.
    std::optional<QSizeF> sizeAtEitherEnd(double width, int lines) const;

    // Sizes of earlier fits, kept across passes while the font and the shrinking allowed stay:
    // a stack offers a text its share under up to four heights, most of them allowing every
    // line. A fit that kept all its lines at full size answers any limit at least that long.
    struct FittedSizes
    {
        struct Entry
        {
            double width = std::numeric_limits<double>::quiet_NaN();
            int lines = 0;
            bool whole = false;
            QSizeF size;
        };
        std::array<Entry, 8> entries {};
        std::size_t next = 0;

        std::optional<QSizeF> find(double width, int lines) const;
        void store(double width, int lines, bool whole, QSizeF size);
    };

    AttributedText m_text;
    bool m_strikethrough = false;
    QFont m_font;
    // Shaped once per font; every measurement after that is arithmetic over its advances.
    mutable std::shared_ptr<const TextMetrics> m_metrics;
    mutable std::vector<std::pair<double, std::shared_ptr<const TextMetrics>>> m_scaledMetrics;
    // The drawable lines of the last placement, kept while the frame and font stay the same.
    std::shared_ptr<const ShapedText> m_placed;
    QSizeF m_placedSize;
    // Names this placement of the lines among all placements, for the picture of its glyphs.
    std::uint64_t m_placedIdentity = 0;
    mutable OwnPicture m_picture;
    FittedSizes m_sizes;
    double m_sizesScaleFactor = 1;
};

} // namespace vorn
