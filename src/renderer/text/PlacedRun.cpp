#include "renderer/text/PlacedRun.h"

namespace vorn {

std::vector<PlacedRun> placedRuns(const QList<QGlyphRun> &runs, QPointF shift)
{
    std::vector<PlacedRun> placed;
    for (QGlyphRun run : runs) {
        QList<QPointF> positions = run.positions();
        if (positions.isEmpty())
            continue;
        const double firstX = positions.front().x();
        for (QPointF &position : positions)
            position.rx() -= firstX;
        run.setPositions(positions);
        run.setBoundingRect(run.boundingRect().translated(-firstX, 0));
        const bool strikeOut = run.strikeOut(), underline = run.underline();
        run.setStrikeOut(false);
        run.setUnderline(false);
        run.setOverline(false);
        placed.push_back({ QPointF(firstX + shift.x(), shift.y()), run, strikeOut, underline,
            run.boundingRect().width() });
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
    run.width = run.run.boundingRect().width();
}

} // namespace vorn
