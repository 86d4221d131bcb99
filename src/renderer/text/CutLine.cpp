#include "renderer/text/CutLine.h"

#include "renderer/text/EngineLayout.h"
#include "renderer/text/KeptTextBudget.h"
#include "renderer/text/RecentlyUsedCache.h"
#include "renderer/text/TextKey.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace vorn {

CutLine::CutLine(
    const AttributedText &paragraph, Qt::LayoutDirection direction, const QFont &font, bool strikethrough)
    : m_paragraph(paragraph)
    , m_direction(direction)
    , m_font(font)
    , m_strikethrough(strikethrough)
{
}

double CutLine::widthAlone(int start, int end) const
{
    // Kept for the process: a text is cut at every width a stack offers it, and texts of one
    // kind are cut alike (one run of the renderer's benchmark of new screens cut 124 parts
    // 48,766 times).
    static RecentlyUsedCache<double> known(keptCutWidthsBudget);
    const AttributedText part = splitText(m_paragraph, { { start, end } }).front();
    const QString key
        = textKey(part, m_font, m_strikethrough) + QChar(m_direction == Qt::RightToLeft ? u'r' : u'l');
    if (const std::optional<double> width = known.find(key))
        return *width;
    QTextLayout layout(part.text, m_font, referenceDevice());
    setSpans(layout, part, m_strikethrough);
    const double width = layOutOnOneLine(layout, m_direction).naturalTextWidth();
    known.insert(key, width, sizeof(width));
    return width;
}

CutLine::Cut CutLine::cut(int start, int fitting, double room) const
{
    if (room <= 0)
        return { start, 0 };
    // The cuts after whole graphemes up to `fitting`, ascending, white space before them left out:
    // each after the last character before it that is not white space, found in one pass, for a
    // line may hold a run of 256k spaces.
    std::vector<int> cuts;
    QTextBoundaryFinder graphemes(
        QTextBoundaryFinder::Grapheme, QStringView(m_paragraph.text).mid(start, fitting - start).toString());
    int read = start, afterInk = start;
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        for (; read < start + int(at); ++read) {
            if (!m_paragraph.text.at(read).isSpace())
                afterInk = read + 1;
        }
        if (afterInk > start && (cuts.empty() || cuts.back() != afterInk))
            cuts.push_back(afterInk);
    }
    double width = 0;
    const auto fits = [&](int cut) {
        width = widthAlone(start, cut);
        return width <= room;
    };
    // Only the forms at its end tell the part on its own from the rest: one of the last few cuts
    // fits, else the way back is halved.
    auto kept = cuts.end();
    for (int tries = 0; tries < 4 && kept != cuts.begin(); ++tries) {
        --kept;
        if (fits(*kept))
            return { *kept, width };
    }
    kept = std::partition_point(cuts.begin(), kept, fits);
    if (kept == cuts.begin())
        return { start, 0 };
    return { *std::prev(kept), widthAlone(start, *std::prev(kept)) };
}

std::vector<PlacedRun> CutLine::glyphRuns(int start, int end, double baseline) const
{
    const AttributedText part = splitText(m_paragraph, { { start, end } }).front();
    QTextLayout layout(part.text, m_font, referenceDevice());
    setSpans(layout, part, m_strikethrough);
    const QTextLine line = layOutOnOneLine(layout, m_direction);
    return placedRuns(line, QPointF(-line.naturalTextRect().left(), baseline - line.ascent()));
}

} // namespace vorn
