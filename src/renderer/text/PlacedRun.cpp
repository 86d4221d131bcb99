#include "renderer/text/PlacedRun.h"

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

// The left and right edge of each run's characters. The engine gives each run the box of the
// characters of its item that were asked for, and every run of an item that fallback fonts split
// the box of all of them ("the link 𝐀" underlined to the end of "the link " and past "𝐀"); so runs
// that share a box share it out, each from its leftmost glyph to the next one's.
std::vector<std::pair<double, double>> runEdges(const QList<QGlyphRun> &runs)
{
    std::vector<std::pair<double, double>> edges(std::size_t(runs.size()));
    for (qsizetype first = 0; first < runs.size();) {
        const QRectF box = runs[first].boundingRect();
        qsizetype last = first + 1;
        while (last < runs.size() && runs[last].boundingRect().left() == box.left()
            && runs[last].boundingRect().width() == box.width())
            ++last;
        std::vector<std::pair<double, qsizetype>> lefts;
        for (qsizetype i = first; i < last; ++i)
            lefts.emplace_back(leftmostGlyph(runs[i]), i);
        std::sort(lefts.begin(), lefts.end());
        for (std::size_t k = 0; k < lefts.size(); ++k) {
            const double left = k == 0 ? box.left() : lefts[k].first;
            const double right = k + 1 < lefts.size() ? lefts[k + 1].first : box.right();
            edges[std::size_t(lefts[k].second)] = { left, std::max(left, right) };
        }
        first = last;
    }
    return edges;
}

} // namespace

std::vector<PlacedRun> placedRuns(const QList<QGlyphRun> &runs, QPointF shift)
{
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
