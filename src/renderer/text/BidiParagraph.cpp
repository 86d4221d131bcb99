#include "renderer/text/BidiParagraph.h"

#include <algorithm>
#include <unicode/ubidi.h>

namespace vorn {

namespace {

bool mayReadRightToLeft(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// ICU ends a paragraph at every paragraph separator (a carriage return, a next line, an
// information separator), where the engine lays out one: they become spaces, which the
// algorithm treats alike at a line's end.
QString withoutParagraphSeparators(QString text)
{
    for (QChar &c : text) {
        if (c.direction() == QChar::DirB)
            c = QLatin1Char(' ');
    }
    return text;
}

struct BidiDeleter
{
    void operator()(UBiDi *bidi) const { ubidi_close(bidi); }
};

} // namespace

std::unique_ptr<BidiParagraph> BidiParagraph::of(const QString &text)
{
    if (!mayReadRightToLeft(text))
        return nullptr;
    QString kept = withoutParagraphSeparators(text);
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiDeleter> paragraph(ubidi_openSized(int32_t(kept.size()), 0, &error));
    std::unique_ptr<UBiDi, BidiDeleter> line(ubidi_open());
    if (U_FAILURE(error) || !paragraph || !line)
        return nullptr;
    ubidi_setPara(paragraph.get(), reinterpret_cast<const UChar *>(kept.utf16()), int32_t(kept.size()),
        UBIDI_DEFAULT_LTR, nullptr, &error);
    if (U_FAILURE(error))
        return nullptr;
    // Explicit embeddings of left-to-right text alone still read from left to right.
    if (ubidi_getDirection(paragraph.get()) == UBIDI_LTR && ubidi_getParaLevel(paragraph.get()) == 0)
        return nullptr;
    return std::unique_ptr<BidiParagraph>(
        new BidiParagraph(std::move(kept), paragraph.release(), line.release()));
}

BidiParagraph::BidiParagraph(QString text, UBiDi *paragraph, UBiDi *line)
    : m_text(std::move(text))
    , m_paragraph(paragraph)
    , m_line(line)
    , m_rightToLeft(ubidi_getParaLevel(paragraph) % 2 == 1)
{
    UErrorCode error = U_ZERO_ERROR;
    const UBiDiLevel *levels = ubidi_getLevels(paragraph, &error);
    if (U_SUCCESS(error))
        m_levels.assign(levels, levels + m_text.size());
    else
        m_levels.assign(std::size_t(m_text.size()), m_rightToLeft ? 1 : 0);
}

BidiParagraph::~BidiParagraph()
{
    ubidi_close(m_line);
    ubidi_close(m_paragraph);
}

std::vector<BidiParagraph::Run> BidiParagraph::visualRuns(int start, int end) const
{
    std::vector<Run> runs;
    if (end <= start)
        return runs;
    UErrorCode error = U_ZERO_ERROR;
    ubidi_setLine(m_paragraph, start, end, m_line, &error);
    const int32_t count = U_SUCCESS(error) ? ubidi_countRuns(m_line, &error) : 0;
    if (U_FAILURE(error))
        return { { start, end, m_rightToLeft } };
    // ICU joins runs of one direction that lie side by side, such as digits at level 2 before
    // words at level 0, and then gives all of the line one level; the engine may lay them apart
    // in a line that holds more of the paragraph.
    for (int32_t i = 0; i < count; ++i) {
        int32_t logicalStart = 0, length = 0;
        const bool rightToLeft = ubidi_getVisualRun(m_line, i, &logicalStart, &length) == UBIDI_RTL;
        const std::size_t first = runs.size();
        const int runEnd = start + int(logicalStart + length);
        for (int from = start + int(logicalStart); from < runEnd;) {
            int to = from + 1;
            while (to < runEnd && m_levels[std::size_t(to)] == m_levels[std::size_t(from)])
                ++to;
            runs.push_back({ from, to, rightToLeft });
            from = to;
        }
        if (rightToLeft)
            std::reverse(runs.begin() + std::ptrdiff_t(first), runs.end());
    }
    return runs;
}

} // namespace vorn
