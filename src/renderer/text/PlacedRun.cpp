#include "renderer/text/PlacedRun.h"

#include <QRawFont>
#include <algorithm>
#include <limits>

namespace vorn {

namespace {

double leftmostGlyph(const QGlyphRun &run)
{
    double left = std::numeric_limits<double>::infinity();
    for (const QPointF &position : run.positions())
        left = std::min(left, position.x());
    return left;
}

// Where the advances of a run's glyphs end.
double advanceEnd(const QGlyphRun &run)
{
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances
        = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes(), QRawFont::UseDesignMetrics);
    double end = -std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < positions.size(); ++i)
        end = std::max(end, positions[i].x() + advances.value(i).x());
    return end;
}

// The end of the runs from `first` that one item of the engine gave, fallback fonts having split
// it: they share the item's box.
qsizetype itemEnd(const QList<QGlyphRun> &runs, qsizetype first)
{
    const QRectF box = runs[first].boundingRect();
    qsizetype last = first + 1;
    // Only across: fonts differ in height.
    while (last < runs.size() && runs[last].boundingRect().left() == box.left()
        && runs[last].boundingRect().width() == box.width())
        ++last;
    return last;
}

// Moves each run of one item onto the end of the one before it. Between runs of two fonts the
// engine also counts the advance of a soft hyphen it hides, which its painter does not: each
// run after one stood a hyphen further right, past the next item and the line's end.
void packItem(QList<QGlyphRun> &runs, qsizetype first, qsizetype last)
{
    double end = advanceEnd(runs[first]);
    for (qsizetype i = first + 1; i < last; ++i) {
        QGlyphRun &run = runs[i];
        const double gap = leftmostGlyph(run) - end;
        if (gap > 0.01) {
            QList<QPointF> positions = run.positions();
            for (QPointF &position : positions)
                position.rx() -= gap;
            run.setPositions(positions);
        }
        end = advanceEnd(run);
    }
}

// The left and right edge of each run's characters. The engine gives each run the box of the
// characters of its item that were asked for, and every run of an item that fallback fonts split
// the box of all of them ("the link 𝐀" underlined to the end of "the link " and past "𝐀"); so runs
// that share a box share it out, each from its leftmost glyph to the next one's, none past it.
std::vector<std::pair<double, double>> runEdges(const QList<QGlyphRun> &runs)
{
    std::vector<std::pair<double, double>> edges(std::size_t(runs.size()));
    for (qsizetype first = 0; first < runs.size();) {
        const QRectF box = runs[first].boundingRect();
        const qsizetype last = itemEnd(runs, first);
        std::vector<std::pair<double, qsizetype>> lefts;
        for (qsizetype i = first; i < last; ++i)
            lefts.emplace_back(leftmostGlyph(runs[i]), i);
        std::sort(lefts.begin(), lefts.end());
        const auto inBox = [&](double x) { return std::clamp(x, box.left(), box.right()); };
        for (std::size_t k = 0; k < lefts.size(); ++k) {
            const double left = k == 0 ? box.left() : inBox(lefts[k].first);
            const double right = k + 1 < lefts.size() ? inBox(lefts[k + 1].first) : box.right();
            edges[std::size_t(lefts[k].second)] = { left, std::max(left, right) };
        }
        first = last;
    }
    return edges;
}

} // namespace

std::vector<PlacedRun> placedRuns(QList<QGlyphRun> runs, QPointF shift)
{
    for (qsizetype first = 0; first < runs.size();) {
        const qsizetype last = itemEnd(runs, first);
        packItem(runs, first, last);
        first = last;
    }
    const std::vector<std::pair<double, double>> edges = runEdges(runs);
    std::vector<PlacedRun> placed;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        QGlyphRun run = runs[i];
        QList<QPointF> positions = run.positions();
        if (positions.isEmpty())
            continue;
        const auto [left, right] = edges[std::size_t(i)];
        for (QPointF &position : positions)
            position.rx() -= left;
        run.setPositions(positions);
        QRectF box = run.boundingRect();
        box.setLeft(0);
        box.setWidth(right - left);
        run.setBoundingRect(box);
        const bool strikeOut = run.strikeOut(), underline = run.underline();
        run.setStrikeOut(false);
        run.setUnderline(false);
        run.setOverline(false);
        placed.push_back({ QPointF(left + shift.x(), shift.y()), run, strikeOut, underline, right - left });
    }
    return placed;
}

bool continuesRun(const PlacedRun &run, const PlacedRun &next)
{
    // Only a run's ends can split a ligature, so that flag does not tell runs apart.
    const auto style = [](const QGlyphRun &glyphs) { return glyphs.flags() & ~QGlyphRun::SplitLigature; };
    return run.strikeOut == next.strikeOut && run.underline == next.underline
        && style(run.run) == style(next.run) && run.run.rawFont() == next.run.rawFont();
}

void appendRun(PlacedRun &run, const PlacedRun &next)
{
    const QPointF moved = next.offset - run.offset;
    QList<quint32> glyphs = run.run.glyphIndexes();
    QList<QPointF> positions = run.run.positions();
    glyphs.append(next.run.glyphIndexes());
    for (const QPointF &position : next.run.positions())
        positions.append(position + moved);
    run.run.setGlyphIndexes(glyphs);
    run.run.setPositions(positions);
    run.run.setFlags(run.run.flags() | (next.run.flags() & QGlyphRun::SplitLigature));
    run.run.setBoundingRect(run.run.boundingRect().united(next.run.boundingRect().translated(moved)));
    run.width = std::max(run.width, moved.x() + next.width);
}

void appendRuns(std::vector<PlacedRun> &line, std::vector<PlacedRun> runs)
{
    auto run = runs.begin();
    if (!line.empty() && run != runs.end() && continuesRun(line.back(), *run))
        appendRun(line.back(), *run++);
    line.insert(line.end(), std::make_move_iterator(run), std::make_move_iterator(runs.end()));
}

} // namespace vorn
