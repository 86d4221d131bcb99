#include "renderer/node/TextNode.h"

#include "renderer/kit/KitColors.h"
#include "renderer/paint/KeptPicture.h"
#include "renderer/text/TextMetricsCache.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

// Heights computed by adding line heights may miss an exact multiple by a rounding error.
constexpr double heightSlack = 0.01;

} // namespace

void TextNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    // Building the QFont costs more than comparing what it is built from.
    const bool sameFont = m_metrics && m_environment
        && (m_environment == environment
            || (m_environment->font == environment->font
                && m_environment->fontFamilies == environment->fontFamilies));
    Node::resolve(environment, pass);
    if (sameFont)
        return resolveShrinking();
    const QFont font = toQFont(environment->font, environment->fontFamilies);
    if (font != m_font || !m_metrics) {
        m_font = font;
        m_metrics.reset();
        m_scaledMetrics.clear();
        m_placed.reset();
        m_sizes = {};
    }
    resolveShrinking();
}

void TextNode::resolveShrinking()
{
    // Shrinking changes the size of a text that does not fit; its line limit is part of the key.
    if (environment().minimumScaleFactor != m_sizesScaleFactor) {
        m_sizesScaleFactor = environment().minimumScaleFactor;
        m_sizes = {};
    }
}

const std::shared_ptr<const TextMetrics> &TextNode::metrics() const
{
    if (!m_metrics)
        m_metrics = sharedTextMetrics(m_text, m_font, m_strikethrough);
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
            lines = int(std::max(1.0, fitting)); // bounded before the cast, whatever the offer
    }
    return lines;
}

std::shared_ptr<const TextMetrics> TextNode::scaledMetrics(double scale) const
{
    if (scale == 1)
        return metrics();
    for (const auto &[known, scaled] : m_scaledMetrics) {
        if (known == scale)
            return scaled;
    }
    QFont font = m_font;
    font.setPointSizeF(m_font.pointSizeF() * scale);
    auto scaled = sharedTextMetrics(m_text, font, m_strikethrough);
    // A text is fitted to a few widths only (its minimum, its share, its frame).
    if (m_scaledMetrics.size() == 8)
        m_scaledMetrics.erase(m_scaledMetrics.begin());
    m_scaledMetrics.emplace_back(scale, scaled);
    return scaled;
}

TextNode::Fitted TextNode::fit(double width, int lines) const
{
    std::shared_ptr<const LineBreaks> breaks = metrics()->sharedBreaks(width, lines);
    const double minimumScale = environment().minimumScaleFactor;
    if (!breaks->truncated || !(minimumScale < 1) || !std::isfinite(width))
        return { metrics(), std::move(breaks) };
    // Shrink by the share of the widest paragraph that fits, but no further than allowed.
    const LineBreaks &natural = metrics()->naturalBreaks();
    double widest = 0;
    for (const LineBreaks::Line &line : natural.lines)
        widest = std::max(widest, line.width);
    const double share = widest > 0 ? width * std::max(1, lines) / widest : 1;
    // Glyph advances do not shrink exactly in proportion, so a few smaller steps may follow.
    const double smallest = std::max(0.01, minimumScale);
    double scale = std::clamp(std::floor(share * 100) / 100, smallest, 1.0);
    for (int step = 0;; ++step) {
        std::shared_ptr<const TextMetrics> scaled = scaledMetrics(scale);
        std::shared_ptr<const LineBreaks> scaledBreaks = scaled->sharedBreaks(width, lines);
        if (!scaledBreaks->truncated || scale <= smallest || step == 4)
            return { std::move(scaled), std::move(scaledBreaks) };
        scale = step == 3 ? smallest : std::max(smallest, scale - 0.02);
    }
}

std::optional<QSizeF> TextNode::sizeAtEitherEnd(double width, int lines) const
{
    const TextMetrics &text = *metrics();
    if (width == 0) {
        // At zero width every line is cut to nothing: only their number counts. A text that
        // does not fit its lines may shrink, which the full fit works out.
        // Counting one line past the limit tells whether the text fits it.
        const int count = text.zeroWidthLineCount(lines == std::numeric_limits<int>::max() ? lines : lines + 1);
        if (count > lines && environment().minimumScaleFactor < 1)
            return std::nullopt;
        return QSizeF(0, double(std::min(count, lines)) * text.lineHeight());
    }
    if (!std::isfinite(width)) {
        const LineBreaks &natural = text.naturalBreaks();
        if (int(natural.lines.size()) > lines)
            return std::nullopt;
        return textSize(text, natural, width);
    }
    return std::nullopt;
}

QSizeF TextNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &)
{
    const double width = proposal.width.value_or(unbounded);
    const int lines = maxLines(proposal.height);
    if (const std::optional<QSizeF> size = sizeAtEitherEnd(width, lines))
        return *size;
    if (const std::optional<QSizeF> size = m_sizes.find(width, lines))
        return *size;
    const Fitted fitted = fit(width, lines);
    const QSizeF size = textSize(*fitted.metrics, *fitted.breaks, width);
    const bool whole = fitted.metrics == metrics() && !fitted.breaks->truncated;
    m_sizes.store(width, whole ? int(fitted.breaks->lines.size()) : lines, whole, size);
    return size;
}

std::optional<QSizeF> TextNode::FittedSizes::find(double width, int lines) const
{
    for (const Entry &entry : entries) {
        if (entry.width == width && (entry.lines == lines || (entry.whole && entry.lines <= lines)))
            return entry.size;
    }
    return std::nullopt;
}

void TextNode::FittedSizes::store(double width, int lines, bool whole, QSizeF size)
{
    entries[next] = { width, lines, whole, size };
    next = (next + 1) % entries.size();
}

void TextNode::placeChildren(const QRectF &frame, const LayoutPass &)
{
    if (m_placed && m_placedSize == frame.size())
        return;
    Fitted fitted = fit(frame.width(), maxLines(frame.height()));
    m_placed = std::make_shared<const ShapedText>(std::move(fitted.metrics), std::move(fitted.breaks));
    m_placedSize = frame.size();
    static std::atomic<std::uint64_t> placements { 0 };
    m_placedIdentity = ++placements;
}

double TextNode::firstBaseline(QSizeF size, const LayoutPass &)
{
    // Only a text shrunk to fit has another first baseline than its own.
    if (!(environment().minimumScaleFactor < 1))
        return metrics()->ascent();
    return fit(size.width(), maxLines(size.height())).metrics->ascent();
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
    const QColor color = env.foreground.value_or(labelColor()).resolve(env.appearance);
    const auto draw = [&](QPainter &target) {
        target.setPen(color);
        m_placed->draw(target, layout.frame, env.multilineTextAlignment);
    };
    // A text painted again in the same place copies its glyphs from a picture it keeps of them:
    // blitting one picture costs a fraction of looking up and blending every glyph again. Its
    // first paint draws them directly, since most trees are replaced before they repaint. The
    // picture is the node's own, as no other node could find it again: in the shared cache, the
    // pictures of trees long gone stayed until pushed out, 0.5 MB more a minute under live drawings.
    const PictureKey key { TextPicture, m_placedIdentity, color.rgba64(),
        std::uint64_t(env.multilineTextAlignment) };
    const QRectF area = layout.frame.adjusted(-margin, -margin / 2, margin, margin / 2);
    if (const std::optional<KeptPicture> picture = m_picture.picture(painter, area, key, draw))
        drawKeptPicture(painter, *picture);
    else
        draw(painter);
}

} // namespace vorn
