#pragma once

#include "renderer/core/Geometry.h"
#include "renderer/text/AttributedText.h"
#include "renderer/text/TextMetrics.h"

#include <QFont>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

namespace vorn {

// The size of `breaks` offered `width`: the widest line, never wider than the offer, by the
// lines' height.
QSizeF textSize(const TextMetrics &metrics, const LineBreaks &breaks, double width);

// Text broken into lines for drawing, from the glyphs its metrics shaped: a cut line ends in "…"
// where it ends in reading order.
class ShapedText
{
public:
    ShapedText(std::shared_ptr<const TextMetrics> metrics, std::shared_ptr<const LineBreaks> breaks);

    int lineCount() const { return int(m_breaks->lines.size()); }
    bool isTruncated() const { return m_breaks->truncated; }
    double firstBaseline() const { return m_metrics->ascent(); }
    // The characters drawn on line `index`, "…" included.
    QString lineText(int index) const;

    // Draws the lines from the top of `rect`, each aligned by `alignment` within its width.
    void draw(QPainter &painter, const QRectF &rect, HorizontalAlignment alignment) const;

private:
    std::shared_ptr<const TextMetrics> m_metrics;
    std::shared_ptr<const LineBreaks> m_breaks;
    // Each line's glyphs, taken from the metrics on first draw: most texts of a long screen are
    // laid out but never drawn.
    mutable std::vector<std::vector<PlacedRun>> m_glyphs;
};

} // namespace vorn
