#include "renderer/node/TextNode.h"

#include "renderer/kit/KitColors.h"

#include <QPainter>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

constexpr std::size_t shapingSlots = 6;
// Placing at a measured width must not break the lines differently from the measurement.
constexpr double placementSlack = 0.01;

} // namespace

void TextNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    Node::resolve(environment, pass);
    const QFont font = toQFont(environment->font, environment->fontFamilies);
    if (font != m_font) {
        m_font = font;
        m_shapings.clear();
    }
}

std::shared_ptr<const ShapedText> TextNode::shapedWithLines(double width, int maxLines) const
{
    for (const Shaping &shaping : m_shapings) {
        if (shaping.width == width && shaping.maxLines == maxLines)
            return shaping.text;
    }
    auto text = std::make_shared<const ShapedText>(m_text, m_font, m_strikethrough, width, maxLines);
    if (m_shapings.size() == shapingSlots)
        m_shapings.erase(m_shapings.begin());
    m_shapings.push_back({ width, maxLines, text });
    return text;
}

std::shared_ptr<const ShapedText> TextNode::shaped(double width, std::optional<double> height) const
{
    const std::optional<int> limit = environment().lineLimit;
    int maxLines = limit ? std::max(1, *limit) : std::numeric_limits<int>::max();
    std::shared_ptr<const ShapedText> text = shapedWithLines(width, maxLines);
    if (height && std::isfinite(*height) && text->size().height() > *height + placementSlack
        && text->lineCount() > 1) {
        // Fewer lines when the offered height cannot hold them all: keep the share of lines
        // that fit, at least one.
        const double lineHeight = text->size().height() / text->lineCount();
        maxLines = std::max(1, int(std::floor((*height + placementSlack) / lineHeight)));
        text = shapedWithLines(width, maxLines);
    }
    return text;
}

QSizeF TextNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &)
{
    return shaped(proposal.width.value_or(unbounded), proposal.height)->size();
}

void TextNode::placeChildren(const QRectF &frame, const LayoutPass &)
{
    m_placed = shaped(frame.width() + placementSlack, frame.height());
}

double TextNode::firstBaseline(QSizeF size, const LayoutPass &)
{
    return shaped(size.width() + placementSlack, size.height())->firstBaseline();
}

std::shared_ptr<const ShapedText> TextNode::shapedInFrame() const
{
    return m_placed;
}

void TextNode::paint(PaintContext &context) const
{
    if (!m_placed)
        return;
    QPainter &painter = *context.painter;
    const Environment &env = environment();
    painter.setPen(env.foreground.value_or(labelColor()).resolve(env.appearance));
    m_placed->draw(painter, layout.frame, env.multilineTextAlignment);
}

} // namespace vorn
