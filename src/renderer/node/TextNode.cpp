#include "renderer/node/TextNode.h"

#include "renderer/kit/KitColors.h"

#include <QPainter>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

// Heights computed by adding line heights may miss an exact multiple by a rounding error.
constexpr double heightSlack = 0.01;

} // namespace

void TextNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    Node::resolve(environment, pass);
    const QFont font = toQFont(environment->font, environment->fontFamilies);
    if (font != m_font || !m_metrics) {
        m_font = font;
        m_metrics.reset();
        m_placed.reset();
    }
}

const std::shared_ptr<const TextMetrics> &TextNode::metrics() const
{
    if (!m_metrics)
        m_metrics = std::make_shared<const TextMetrics>(m_text, m_font, m_strikethrough);
    return m_metrics;
}

int TextNode::maxLines(std::optional<double> height) const
{
    const std::optional<int> limit = environment().lineLimit;
    int lines = limit ? std::max(1, *limit) : std::numeric_limits<int>::max();
    // An offered height that cannot hold every line keeps the lines that fit, at least one.
    if (height && std::isfinite(*height) && metrics()->lineHeight() > 0) {
        const double fitting = std::floor((*height + heightSlack) / metrics()->lineHeight());
        if (fitting < lines)
            lines = std::max(1, int(fitting));
    }
    return lines;
}

QSizeF TextNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &)
{
    const double width = proposal.width.value_or(unbounded);
    return textSize(*metrics(), metrics()->breakLines(width, maxLines(proposal.height)), width);
}

void TextNode::placeChildren(const QRectF &frame, const LayoutPass &)
{
    if (m_placed && m_placedSize == frame.size())
        return;
    m_placed = std::make_shared<const ShapedText>(
        metrics(), metrics()->breakLines(frame.width(), maxLines(frame.height())));
    m_placedSize = frame.size();
}

double TextNode::firstBaseline(QSizeF, const LayoutPass &)
{
    return metrics()->ascent();
}

std::shared_ptr<const ShapedText> TextNode::shapedInFrame() const
{
    return m_placed;
}

void TextNode::paint(PaintContext &context) const
{
    // Glyphs may reach a little past a frame narrower than the text (a cut line's "…").
    const double margin = layout.frame.height();
    if (!m_placed || !context.isVisible(layout.frame.adjusted(-margin, 0, margin, 0)))
        return;
    QPainter &painter = *context.painter;
    const Environment &env = environment();
    painter.setPen(env.foreground.value_or(labelColor()).resolve(env.appearance));
    m_placed->draw(painter, layout.frame, env.multilineTextAlignment);
}

} // namespace vorn
