#include "renderer/text/PlacedRun.h"

#include "renderer/text/PaintedItems.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {

namespace {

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

bool splitsAnItem(const QList<QGlyphRun> &runs)
{
    for (qsizetype first = 0; first < runs.size(); first = itemEnd(runs, first)) {
        if (itemEnd(runs, first) - first > 1)
            return true;
    }
    return false;
}

struct Place
{
    double left;
    double width;
    bool painted; // where the painter draws the run, rather than where the engine says
};

// Where each run lies. The engine gives every run of an item that fallback fonts split the box of
// the whole item ("the link 𝐀" underlined to the end of "the link " and past "𝐀"), and places each
// of them after the first past the advances of the glyphs it hides before it (a soft hyphen, a
// carriage return), which its painter does not: such runs take the places of the items the
// painter draws for them. The painter draws an item, or each of its runs in one font, in the
// order of the engine's runs, but from right to left in an item that reads that way, and draws
// items of no width that the engine gives no run for.
std::vector<Place> runPlaces(const QTextLine &line, const QList<QGlyphRun> &runs)
{
    std::vector<Place> places;
    for (const QGlyphRun &run : runs)
        places.push_back({ run.boundingRect().left(), run.boundingRect().width(), false });
    if (!splitsAnItem(runs))
        return places;
    constexpr double slack = 0.01;
    const std::vector<PaintedItem> painted = paintedItems(line);
    // Whether the `count` items from `at` are what the painter drew of a box.
    const auto drawsBox = [&](std::size_t at, qsizetype count, const QRectF &box) {
        if (at + std::size_t(count) > painted.size())
            return false;
        double left = std::numeric_limits<double>::infinity(), width = 0;
        for (std::size_t k = at; k < at + std::size_t(count); ++k) {
            left = std::min(left, painted[k].left);
            width += painted[k].width;
        }
        return std::abs(left - box.left()) <= slack && std::abs(width - box.width()) <= slack;
    };
    std::size_t next = 0;
    for (qsizetype first = 0; first < runs.size();) {
        const qsizetype last = itemEnd(runs, first);
        const QRectF box = runs[first].boundingRect();
        while (next < painted.size() && !drawsBox(next, last - first, box) && painted[next].width <= slack)
            ++next;
        if (!drawsBox(next, last - first, box))
            break;
        const bool rightToLeft = runs[first].flags() & QGlyphRun::RightToLeft;
        for (qsizetype i = first; last - first > 1 && i < last; ++i) {
            const PaintedItem &item = painted[next + std::size_t(rightToLeft ? last - 1 - i : i - first)];
            places[std::size_t(i)] = { item.left, item.width, true };
        }
        next += std::size_t(last - first);
        first = last;
    }
    return places;
}

double leftmostGlyph(const QList<QPointF> &positions)
{
    double left = std::numeric_limits<double>::infinity();
    for (const QPointF &position : positions)
        left = std::min(left, position.x());
    return left;
}

} // namespace

std::vector<PlacedRun> placedRuns(const QTextLine &line, QPointF shift)
{
    const QList<QGlyphRun> runs = line.glyphRuns();
    const std::vector<Place> places = runPlaces(line, runs);
    std::vector<PlacedRun> placed;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        QGlyphRun run = runs[i];
        QList<QPointF> positions = run.positions();
        if (positions.isEmpty())
            continue;
        const Place &place = places[std::size_t(i)];
        // A run the painter places starts its glyphs where the painter starts its pen.
        const double from = place.painted ? leftmostGlyph(positions) : place.left;
        for (QPointF &position : positions)
            position.rx() -= from;
        run.setPositions(positions);
        QRectF box = run.boundingRect();
        box.setLeft(0);
        box.setWidth(place.width);
        run.setBoundingRect(box);
        const bool strikeOut = run.strikeOut(), underline = run.underline();
        run.setStrikeOut(false);
        run.setUnderline(false);
        run.setOverline(false);
        placed.push_back(
            { QPointF(place.left + shift.x(), shift.y()), run, strikeOut, underline, place.width });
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
