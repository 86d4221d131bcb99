#include "WrappingCheck.h"

#include "renderer/text/EngineLayout.h"
#include "renderer/text/PaintedItems.h"
#include "renderer/text/TextMetrics.h"

#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <memory>

namespace vorn::testing {

namespace {

constexpr double tolerance = 0.01;

// A white space the engine breaks a line at, told here apart from the player's own test of it.
bool isBreakable(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

using Spans = std::vector<std::pair<double, double>>;

// Stretches of a line, joined where they meet; one of no length draws nothing.
Spans joined(Spans spans)
{
    std::sort(spans.begin(), spans.end());
    Spans joined;
    for (const auto &span : spans) {
        if (span.second - span.first <= tolerance)
            continue;
        if (!joined.empty() && span.first <= joined.back().second + tolerance)
            joined.back().second = std::max(joined.back().second, span.second);
        else
            joined.push_back(span);
    }
    return joined;
}

// The paragraph laid out by the engine's own wrapping at `width`, as a plain QTextLayout does.
std::unique_ptr<QTextLayout> wrappedByTheEngine(
    const AttributedText &paragraph, const QFont &font, double width)
{
    auto layout = std::make_unique<QTextLayout>(paragraph.text, font, referenceDevice());
    layout->setTextOption(
        engineOption(paragraphDirection(paragraph.text), QTextOption::WrapAtWordBoundaryOrAnywhere));
    setSpans(*layout, paragraph, false);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(std::isfinite(width) ? width : widestLine);
        line.setLeadingIncluded(true);
    }
    layout->endLayout();
    return layout;
}

// The paragraph wrapped by the engine itself: its lines, their glyphs where its painter draws
// them, and what its painter draws. Each line is taken once, the last first, as the player takes
// them. A line's first take shows the hyphen of the soft hyphen it ends in for good, and the
// engine may then set a tab on the same line a hyphen's advance further on every later take, its
// glyph runs and its painter alike: 6.1 pt at 17 pt on a line that starts inside a run of emoji
// begun on the line before, then holds a tab and a soft-hyphenated word that it ends in. So the
// glyphs are those of the first take, and what the painter draws is its first draw of each line,
// in a layout of its own.
struct EngineWrapping
{
    std::unique_ptr<QTextLayout> layout;
    std::vector<std::vector<PlacedRun>> placed; // baseline at y = 0
    std::vector<std::vector<PaintedItem>> painted;

    EngineWrapping(const AttributedText &paragraph, const QFont &font, double width)
        : layout(wrappedByTheEngine(paragraph, font, width))
    {
        const int count = layout->lineCount();
        placed.resize(std::size_t(count));
        painted.resize(std::size_t(count));
        for (int i = count - 1; i >= 0; --i) {
            const QTextLine line = layout->lineAt(i);
            placed[std::size_t(i)]
                = placedRuns(line, QPointF(-line.naturalTextRect().left(), -line.ascent()));
        }
        // The painter's items tell only where it underlines and strikes out.
        const bool decorated = std::any_of(paragraph.spans.begin(), paragraph.spans.end(),
            [](const TextSpan &span) { return span.strikethrough || !span.link.isEmpty(); });
        if (!decorated)
            return;
        const std::unique_ptr<QTextLayout> drawn = wrappedByTheEngine(paragraph, font, width);
        for (int i = count - 1; i >= 0; --i)
            painted[std::size_t(i)] = paintedItems(drawn->lineAt(i));
    }

    // The width of line `index`, or of its runs where the engine draws them wider: each run's box
    // ends where its glyphs are placed, or the painter's items for the runs of one box end.
    double drawnWidth(int index) const
    {
        double width = layout->lineAt(index).naturalTextWidth();
        for (const PlacedRun &run : placed[std::size_t(index)])
            width = std::max(width, run.offset.x() + run.width);
        return width;
    }

    // Where the painter underlines, or strikes out, line `index`, from its left edge.
    Spans decorated(int index, bool underline) const
    {
        const double left = layout->lineAt(index).naturalTextRect().left();
        Spans spans;
        for (const PaintedItem &item : painted[std::size_t(index)]) {
            if (underline ? item.underline : item.strikeOut)
                spans.emplace_back(item.left - left, item.left + item.width - left);
        }
        return joined(std::move(spans));
    }

    std::vector<PlacedRun> glyphRuns(int index, double baseline) const
    {
        std::vector<PlacedRun> line = placed[std::size_t(index)];
        for (PlacedRun &run : line)
            run.offset.ry() += baseline;
        return line;
    }
};

struct Glyph
{
    QString font;
    quint32 index;
    QPointF at;
    double advance;
    QRectF ink; // from the glyph's origin
    bool mark; // of a combining mark, which the shaping leaves no advance
};

// The combining marks of a text, each once.
QString marksOf(const QString &text)
{
    QString marks;
    for (const QChar c : text) {
        if (c.isMark() && !marks.contains(c))
            marks += c;
    }
    return marks;
}

// A font's name, to tell glyphs of one font from those of another. Where no font has a character,
// the engine draws a box in a font with no file behind it and no family: QRawFont::familyName()
// on it crashes in Qt 6.4 (the font is valid, of pixel size -1, with no tables).
QString nameOf(const QRawFont &font)
{
    if (font.fontTable("head").isEmpty())
        return QStringLiteral("(no font)");
    return font.familyName() + QLatin1Char(' ') + font.styleName();
}

// Whether a font draws its glyphs from outlines rather than from colour bitmaps. The outline of a
// colour bitmap glyph is empty, and asking for it changes the engine's later advance of the glyph
// in Qt 6.4: a colour emoji's from 17 to 5 pt in the Noto Color Emoji of Debian 12.
bool drawsOutlines(const QRawFont &font, const QString &name)
{
    static QHash<QString, bool> known;
    const auto found = known.constFind(name);
    if (found != known.constEnd())
        return *found;
    const bool outlines = (!font.fontTable("glyf").isEmpty() || !font.fontTable("CFF ").isEmpty()
                              || !font.fontTable("CFF2").isEmpty())
        && font.fontTable("CBDT").isEmpty() && font.fontTable("sbix").isEmpty();
    return known.insert(name, outlines).value();
}

// The inks of a font's glyphs at its size that are known so far, by glyph.
QHash<quint32, QRectF> &knownInks(const QRawFont &font, const QString &name)
{
    static QHash<QString, QHash<quint32, QRectF>> known;
    return known[name + QLatin1Char('/') + QString::number(font.pixelSize())];
}

// The glyph's ink, from its origin: its outline's box, or the raw font's box, which rounds to whole
// pixels, for a glyph drawn otherwise. Neither changes what the engine later lays out.
QRectF inkOf(const QRawFont &font, const QString &name, QHash<quint32, QRectF> &known, quint32 glyph)
{
    const auto found = known.constFind(glyph);
    if (found != known.constEnd())
        return *found;
    const QRectF ink
        = drawsOutlines(font, name) ? font.pathForGlyph(glyph).boundingRect() : font.boundingRect(glyph);
    return known.insert(glyph, ink).value();
}

std::vector<Glyph> glyphsOf(const std::vector<PlacedRun> &runs, const QString &marks = {})
{
    std::vector<Glyph> glyphs;
    // Most runs of a line are in the font of the run before.
    QRawFont font;
    QString name;
    QList<quint32> markGlyphs;
    QHash<quint32, QRectF> *inks = nullptr;
    for (const PlacedRun &run : runs) {
        if (!inks || !(run.run.rawFont() == font)) {
            font = run.run.rawFont();
            name = nameOf(font);
            markGlyphs = font.glyphIndexesForString(marks);
            inks = &knownInks(font, name);
        }
        const QList<quint32> indexes = run.run.glyphIndexes();
        const QList<QPointF> positions = run.run.positions();
        const QList<QPointF> advances = font.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.push_back({ name, indexes[i], run.offset + positions[i], advances.value(i).x(),
                inkOf(font, name, *inks, indexes[i]), markGlyphs.contains(indexes[i]) });
    }
    std::sort(glyphs.begin(), glyphs.end(), [](const Glyph &a, const Glyph &b) {
        return std::tuple(a.at.x(), a.index, a.at.y()) < std::tuple(b.at.x(), b.index, b.at.y());
    });
    return glyphs;
}

QString describe(const QString &what, int line)
{
    return QStringLiteral("line %1: ").arg(line) + what;
}

// Ink inside [0, width], but for what passes the glyph's own advance: its side bearings, and for the
// line's last glyph the kerning it keeps against the next line's first (the engine shapes a
// paragraph whole, so that glyph's advance is the one it has before the next, and the line ends
// there).
void checkInk(
    const std::vector<Glyph> &glyphs, double width, double em, int line, std::vector<QString> &divergences)
{
    for (const Glyph &glyph : glyphs) {
        // A mark has no advance: all its ink is bearing.
        if (glyph.ink.isEmpty() || glyph.mark || glyph.advance <= 0)
            continue;
        const double passesLeft = std::max(0.0, -glyph.ink.left());
        double passesRight = std::max(0.0, glyph.ink.right() - glyph.advance);
        passesRight += std::clamp(glyph.at.x() + glyph.advance - width, 0.0, 0.25 * em);
        const double left = glyph.at.x() + glyph.ink.left(), right = glyph.at.x() + glyph.ink.right();
        if (left < -passesLeft - tolerance || right > width + passesRight + tolerance)
            divergences.push_back(describe(QStringLiteral("glyph %1 inks %2..%3 outside 0..%4")
                                               .arg(glyph.index)
                                               .arg(left)
                                               .arg(right)
                                               .arg(width),
                line));
    }
}

Spans decorated(const std::vector<PlacedRun> &runs, bool underline)
{
    Spans spans;
    for (const PlacedRun &run : runs) {
        if (underline ? run.underline : run.strikeOut)
            spans.emplace_back(run.offset.x(), run.offset.x() + run.width);
    }
    return joined(std::move(spans));
}

// Underlines and strike-outs where the engine draws them: under the whole of the box of each
// decorated run of its line, spaces and all.
void checkDecorations(const std::vector<PlacedRun> &ours, const EngineWrapping &engine, int line,
    std::vector<QString> &divergences)
{
    for (const bool underline : { true, false }) {
        const Spans mine = decorated(ours, underline), theirs = engine.decorated(line, underline);
        bool same = mine.size() == theirs.size();
        for (std::size_t i = 0; same && i < mine.size(); ++i)
            same = std::abs(mine[i].first - theirs[i].first) <= tolerance
                && std::abs(mine[i].second - theirs[i].second) <= tolerance;
        if (same)
            continue;
        QString described;
        for (const auto &[from, to] : mine)
            described += QStringLiteral(" %1..%2").arg(from).arg(to);
        described += QStringLiteral(", the engine's");
        for (const auto &[from, to] : theirs)
            described += QStringLiteral(" %1..%2").arg(from).arg(to);
        divergences.push_back(describe(
            (underline ? QStringLiteral("underlines") : QStringLiteral("strikes out")) + described, line));
    }
}

// Whether "…" ends the line in reading order: its advance the rightmost of the line, or the
// leftmost in a paragraph that reads from right to left (a mark may stand past its base). The text
// may hold "…" of its own.
bool endsInEllipsis(const std::vector<Glyph> &line, const QFont &font, Qt::LayoutDirection direction)
{
    const quint32 ellipsis = QRawFont::fromFont(font).glyphIndexesForString(QString(QChar(0x2026))).value(0);
    const auto endsLine = [&](const Glyph &last) {
        return std::all_of(line.begin(), line.end(), [&](const Glyph &glyph) {
            if (glyph.advance <= 0 || &glyph == &last)
                return true;
            return direction == Qt::RightToLeft
                ? last.at.x() <= glyph.at.x() + tolerance
                : last.at.x() + last.advance >= glyph.at.x() + glyph.advance - tolerance;
        });
    };
    return std::any_of(
        line.begin(), line.end(), [&](const Glyph &g) { return g.index == ellipsis && endsLine(g); });
}

// The breakable spaces a line ends in are left off its text and kept on it: it ends where the
// engine ends it, spaces included, and its text ends before all of them. `spacesEnd` is where ours
// ends, spaces included: where its next line starts, or the paragraph ends. Told apart from where
// the line's text ends, so that how a line keeps its spaces is seen whichever end differs.
void checkTrailingSpaces(const QString &text, const LineBreaks::Line &line, int spacesEnd, int engineEnd,
    int index, std::vector<QString> &divergences)
{
    int spacesStart = spacesEnd;
    while (spacesStart > line.start && isBreakable(text.at(spacesStart - 1)))
        --spacesStart;
    if (line.end == spacesStart && spacesEnd == engineEnd)
        return;
    divergences.push_back(describe(QStringLiteral("keeps %1..%2 after its text, where the text's spaces "
                                                  "are %3..%2 and the engine's line ends at %4")
                                       .arg(line.end)
                                       .arg(spacesEnd)
                                       .arg(spacesStart)
                                       .arg(engineEnd),
        index));
}

// The same glyphs, in the same fonts and places; the first that differs is told.
void checkGlyphs(const std::vector<Glyph> &ours, const std::vector<Glyph> &theirs, int line,
    std::vector<QString> &divergences)
{
    if (ours.size() != theirs.size()) {
        divergences.push_back(
            describe(QStringLiteral("%1 glyphs, the engine's %2").arg(ours.size()).arg(theirs.size()), line));
        return;
    }
    for (std::size_t g = 0; g < ours.size(); ++g) {
        if (ours[g].font != theirs[g].font || ours[g].index != theirs[g].index
            || std::abs(ours[g].at.x() - theirs[g].at.x()) > tolerance
            || std::abs(ours[g].at.y() - theirs[g].at.y()) > tolerance) {
            divergences.push_back(describe(QStringLiteral("glyph %1: %2 %3 at %4, the engine's %5 %6 at %7")
                                               .arg(g)
                                               .arg(ours[g].font)
                                               .arg(ours[g].index)
                                               .arg(ours[g].at.x())
                                               .arg(theirs[g].font)
                                               .arg(theirs[g].index)
                                               .arg(theirs[g].at.x()),
                line));
            return;
        }
    }
}

} // namespace

double naturalWidth(const AttributedText &paragraph, const QFont &font)
{
    const std::unique_ptr<QTextLayout> layout = wrappedByTheEngine(paragraph, font, widestLine);
    double widest = 0;
    for (int i = 0; i < layout->lineCount(); ++i)
        widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
    return widest;
}

WrappingCheck::WrappingCheck(AttributedText paragraph, const QFont &font)
    : m_paragraph(std::move(paragraph))
    , m_font(font)
{
    // The layout that first loads a fallback font in a process may shape a character otherwise than
    // every later one: in Qt 6.4 with Noto Sans Symbols2 installed, U+001E before U+1F4BB is the
    // missing glyph of DejaVu Sans, 10.19 pt wide, the first time, and an empty glyph of Symbols2
    // after. The player's layout and the engine's are both made after one of the engine's own.
    const EngineWrapping first(m_paragraph, font, widestLine);
    m_metrics = std::make_unique<const TextMetrics>(m_paragraph, font, false);
}

WrappingCheck::~WrappingCheck() = default;

std::vector<QString> WrappingCheck::divergences(double width, int maxLines) const
{
    std::vector<QString> divergences;
    const LineBreaks breaks = m_metrics->breakLines(width, maxLines);
    const std::vector<std::vector<PlacedRun>> glyphs = m_metrics->glyphRuns(breaks);
    const EngineWrapping engine(m_paragraph, m_font, breaks.width);
    const int engineLines = engine.layout->lineCount();
    const int kept = std::min(engineLines, std::max(1, maxLines));
    const bool cut = engineLines > kept;
    if (int(breaks.lines.size()) != kept || breaks.truncated != cut) {
        divergences.push_back(QStringLiteral("%1 lines%2 where the engine keeps %3 of %4")
                                  .arg(breaks.lines.size())
                                  .arg(breaks.truncated ? QStringLiteral(", cut,") : QString())
                                  .arg(kept)
                                  .arg(engineLines));
        return divergences;
    }
    const QString &text = m_paragraph.text;
    const QString marks = marksOf(text);
    for (int i = 0; i < kept; ++i) {
        const LineBreaks::Line &line = breaks.lines[std::size_t(i)];
        const std::vector<Glyph> ours = glyphsOf(glyphs[std::size_t(i)], marks);
        checkInk(ours, line.width, m_font.pointSizeF(), i, divergences);
        const QTextLine reference = engine.layout->lineAt(i);
        if (cut && i + 1 == kept) {
            if (line.start != reference.textStart())
                divergences.push_back(describe(QStringLiteral("cut line starts at %1, the engine's at %2")
                                                   .arg(line.start)
                                                   .arg(reference.textStart()),
                    i));
            if (line.width > std::max(breaks.width, m_metrics->ellipsisWidth()) + tolerance)
                divergences.push_back(describe(
                    QStringLiteral("cut line of %1 is wider than %2").arg(line.width).arg(breaks.width), i));
            if (!endsInEllipsis(ours, m_font, paragraphDirection(text)))
                divergences.push_back(describe(QStringLiteral("the \u2026 is not at the reading end"), i));
            continue;
        }
        const int engineEnd = reference.textStart() + reference.textLength();
        int trimmedEnd = engineEnd;
        while (trimmedEnd > reference.textStart() && isBreakable(text.at(trimmedEnd - 1)))
            --trimmedEnd;
        if (line.start != reference.textStart() || line.end != trimmedEnd)
            divergences.push_back(describe(QStringLiteral("holds %1..%2, the engine's %3..%4")
                                               .arg(line.start)
                                               .arg(line.end)
                                               .arg(reference.textStart())
                                               .arg(trimmedEnd),
                i));
        const int spacesEnd
            = i + 1 < int(breaks.lines.size()) ? breaks.lines[std::size_t(i) + 1].start : int(text.size());
        checkTrailingSpaces(text, line, spacesEnd, engineEnd, i, divergences);
        if (std::abs(line.width - engine.drawnWidth(i)) > tolerance)
            divergences.push_back(describe(
                QStringLiteral("measures %1, the engine's %2").arg(line.width).arg(engine.drawnWidth(i)), i));
        checkDecorations(glyphs[std::size_t(i)], engine, i, divergences);
        checkGlyphs(ours, glyphsOf(engine.glyphRuns(i, m_metrics->ascent())), i, divergences);
    }
    return divergences;
}

} // namespace vorn::testing
