#include "renderer/text/InlineMarkdown.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vorn {

namespace {

enum Style { Emphasis, Strong, Strike, StyleCount };

// How many emphasis, strong and strikethrough pairs a character lies inside, or how that changes.
using StyleDepth = std::array<int, StyleCount>;

// One segment of the text between reading and styling: a range of the source text, never a copy
// of it, so that a segment takes no allocation of its own. Delimiter runs and brackets stay
// segments of their own until emphasis and links are matched; what is left of them is literal
// text. A text of 1M characters in short styled runs makes some 700,000 segments. When each took
// 128 bytes and up to four heap blocks, a text took up to 76 times as long as a quarter of it,
// most of that in faulting in the pages of the growing vector and copying it out.
struct Segment
{
    enum class Kind : std::uint8_t { Text, Code, Delimiter, Bracket, Open, Close }; // Open, Close: of a link

    Kind kind = Kind::Text;
    char delimiter = 0; // Delimiter: "*", "_" or "~"
    bool canOpen = false;
    bool canClose = false;
    // The characters shown, in the source text; of a delimiter run, what is left once its pairs
    // are taken from its ends.
    int start = 0;
    int length = 0;
    int link = -1; // Open: its address among the reading's links
    // How the style depth changes before this segment's text: a pair counts from the segment
    // after its opening run up to its closing run. Pairs only add up, so a count per style keeps
    // what an ordered list of them would.
    StyleDepth steps {};
};

// The segments of a text and the addresses of its links.
struct Reading
{
    std::vector<Segment> segments;
    std::vector<QString> links;
};

bool isPunctuation(QChar c)
{
    return c.isPunct() || c.isSymbol();
}

bool isAsciiPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    return u < 128 && (isPunctuation(c));
}

bool maySyntaxStartAt(QChar c)
{
    switch (c.unicode()) {
    case u'\\':
    case u'`':
    case u'<':
    case u'*':
    case u'_':
    case u'~':
    case u'[':
    case u']':
        return true;
    default:
        return false;
    }
}

// At most how many segments and links reading a text makes, so that their vectors are allocated
// once: grown as they fill, their copies and the pages those fault in cost more per character at
// 1M characters than at 256k.
struct ReadingBound
{
    std::size_t segments = 1;
    std::size_t links = 0;
};

// A run of one delimiter character or of backticks makes at most one segment, each "<" at most
// three (an autolink), each other character that may start syntax at most one; plain text
// follows each run at most once. Each "<" and each "]" may end a link.
ReadingBound readingBound(const QString &text)
{
    ReadingBound bound;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        qsizetype end = i + 1;
        while (end < text.size() && text.at(end) == c)
            ++end;
        const std::size_t run = std::size_t(end - i);
        if (c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('~')
            || c == QLatin1Char('`')) {
            bound.segments += 2;
        } else if (c == QLatin1Char('<')) {
            bound.segments += 3 * run + 1;
            bound.links += run;
        } else if (c == QLatin1Char(']')) {
            bound.segments += run + 1;
            bound.links += run;
        } else if (maySyntaxStartAt(c)) {
            bound.segments += run + 1;
        }
        i = end;
    }
    return bound;
}

QString withoutLoneSurrogates(const QString &text)
{
    QString valid = text;
    for (qsizetype i = 0; i < valid.size(); ++i) {
        const QChar c = valid.at(i);
        if (c.isHighSurrogate() && i + 1 < valid.size() && valid.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            valid[i] = QChar::ReplacementCharacter;
    }
    return valid;
}

class Reader
{
public:
    explicit Reader(const QString &text)
        : m_text(text)
        , m_matchText(withoutLoneSurrogates(text))
    {
    }

    Reading read();

private:
    void addText(qsizetype start, qsizetype length);
    void readCodeSpan();
    bool readAutolink();
    void readDelimiterRun();
    void closeBracket();
    void matchEmphasis(std::size_t bottom);
    bool matches(const Segment &opener, const Segment &closer) const;
    qsizetype backtickRunAt(qsizetype position) const;
    qsizetype closingBacktickRun(qsizetype from, qsizetype run) const;
    bool mayCloseCodeSpan(qsizetype run) const;
    void noteBacktickRunsAfter(qsizetype position);

    // Matches a pattern at the reading position only. Unless told otherwise, the expression engine
    // checks the whole subject for valid UTF-16 at every match, and tries every later position
    // when the pattern fails at the first, either of which makes a text with many "<" or "]"
    // cost the square of its length; the text it matches in is made valid once instead.
    QRegularExpressionMatch matchHere(const QRegularExpression &pattern) const;

    const QString &m_text;
    // The text with every lone surrogate replaced, one code unit for one, so that positions agree.
    const QString m_matchText;
    qsizetype m_pos = 0;
    Reading m_reading;
    // The brackets that may still open a link, innermost last.
    std::vector<std::size_t> m_brackets;
    // From the first code span left unclosed on: where the last run of backticks of each length
    // starts. A later run looks for its closing run only when one follows it, so that runs of
    // many lengths, none closed, do not each read the rest of the text.
    std::optional<std::unordered_map<qsizetype, qsizetype>> m_lastBacktickRuns;
};

QRegularExpressionMatch Reader::matchHere(const QRegularExpression &pattern) const
{
    return pattern.match(m_matchText, m_pos, QRegularExpression::NormalMatch,
        QRegularExpression::AnchorAtOffsetMatchOption
            | QRegularExpression::DontCheckSubjectStringMatchOption);
}

void Reader::addText(qsizetype start, qsizetype length)
{
    std::vector<Segment> &segments = m_reading.segments;
    if (!segments.empty() && segments.back().kind == Segment::Kind::Text
        && segments.back().start + segments.back().length == start)
        segments.back().length += int(length);
    else
        segments.push_back({ .kind = Segment::Kind::Text, .start = int(start), .length = int(length) });
}

qsizetype Reader::backtickRunAt(qsizetype position) const
{
    qsizetype end = position;
    while (end < m_text.size() && m_text.at(end) == QLatin1Char('`'))
        ++end;
    return end - position;
}

bool Reader::mayCloseCodeSpan(qsizetype run) const
{
    if (!m_lastBacktickRuns)
        return true;
    const auto last = m_lastBacktickRuns->find(run);
    return last != m_lastBacktickRuns->end() && last->second > m_pos;
}

void Reader::noteBacktickRunsAfter(qsizetype position)
{
    m_lastBacktickRuns.emplace();
    for (qsizetype i = position; i < m_text.size();) {
        const qsizetype run = backtickRunAt(i);
        if (run == 0) {
            ++i;
            continue;
        }
        (*m_lastBacktickRuns)[run] = i;
        i += run;
    }
}

// Where the first run of exactly `run` backticks from `from` on starts, or -1.
qsizetype Reader::closingBacktickRun(qsizetype from, qsizetype run) const
{
    for (qsizetype i = from; i < m_text.size();) {
        const qsizetype closing = backtickRunAt(i);
        if (closing == run)
            return i;
        i += std::max<qsizetype>(closing, 1);
    }
    return -1;
}

void Reader::readCodeSpan()
{
    const qsizetype run = backtickRunAt(m_pos);
    const qsizetype contentStart = m_pos + run;
    const qsizetype closing = mayCloseCodeSpan(run) ? closingBacktickRun(contentStart, run) : -1;
    if (closing < 0) {
        if (!m_lastBacktickRuns)
            noteBacktickRunsAfter(contentStart);
        addText(m_pos, run);
        m_pos += run;
        return;
    }
    const QStringView content = QStringView(m_text).mid(contentStart, closing - contentStart);
    const bool padded = content.size() >= 2 && content.front() == QLatin1Char(' ')
        && content.back() == QLatin1Char(' ')
        && std::any_of(content.begin(), content.end(), [](QChar c) { return !c.isSpace(); });
    m_reading.segments.push_back({ .kind = Segment::Kind::Code,
        .start = int(padded ? contentStart + 1 : contentStart),
        .length = int(padded ? content.size() - 2 : content.size()) });
    m_pos = closing + run;
}

bool Reader::readAutolink()
{
    static const QRegularExpression autolink(QStringLiteral("\\G<([A-Za-z][A-Za-z0-9+.-]{1,31}:[^\\s<>]*)>"));
    const QRegularExpressionMatch match = matchHere(autolink);
    if (!match.hasMatch() || match.capturedStart() != m_pos)
        return false;
    const int start = int(match.capturedStart(1));
    const int length = int(match.capturedLength(1));
    // As written, lone surrogates included.
    m_reading.links.push_back(m_text.mid(start, length));
    std::vector<Segment> &segments = m_reading.segments;
    segments.push_back({ .kind = Segment::Kind::Open, .link = int(m_reading.links.size() - 1) });
    segments.push_back({ .kind = Segment::Kind::Text, .start = start, .length = length });
    segments.push_back({ .kind = Segment::Kind::Close });
    m_pos = match.capturedEnd();
    return true;
}

void Reader::readDelimiterRun()
{
    const QChar c = m_text.at(m_pos);
    qsizetype end = m_pos;
    while (end < m_text.size() && m_text.at(end) == c)
        ++end;
    const QChar before = m_pos > 0 ? m_text.at(m_pos - 1) : QChar(u' ');
    const QChar after = end < m_text.size() ? m_text.at(end) : QChar(u' ');
    const bool leftFlanking
        = !after.isSpace() && (!isPunctuation(after) || before.isSpace() || isPunctuation(before));
    const bool rightFlanking
        = !before.isSpace() && (!isPunctuation(before) || after.isSpace() || isPunctuation(after));
    Segment segment { .kind = Segment::Kind::Delimiter,
        .delimiter = char(c.unicode()),
        .start = int(m_pos),
        .length = int(end - m_pos) };
    if (c == QLatin1Char('_')) {
        segment.canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
        segment.canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
    } else {
        segment.canOpen = leftFlanking;
        segment.canClose = rightFlanking;
    }
    m_reading.segments.push_back(segment);
    m_pos = end;
}

bool Reader::matches(const Segment &opener, const Segment &closer) const
{
    if (opener.kind != Segment::Kind::Delimiter || !opener.canOpen || opener.delimiter != closer.delimiter)
        return false;
    if (closer.delimiter == '~')
        return opener.length == closer.length && opener.length <= 2;
    // A run that can both open and close pairs only when the lengths do not add up to a
    // multiple of three, unless both are multiples of three.
    if ((opener.canClose || closer.canOpen) && (opener.length + closer.length) % 3 == 0
        && (opener.length % 3 != 0 || closer.length % 3 != 0))
        return false;
    return true;
}

// Pairs the delimiter runs from `bottom` on. The runs that may still open wait on a stack; a
// closer looks down it for the nearest opener that pairs with it, and the runs between the two
// can no longer pair. A closer that finds none records how far it looked, so that the next
// closer of the same kind starts above that point: long texts of unmatched runs stay linear.
void Reader::matchEmphasis(std::size_t bottom)
{
    std::vector<Segment> &segments = m_reading.segments;
    std::vector<std::size_t> openers;
    // Whether an opener pairs depends on the closer only through its character, whether it can
    // open too, and its length (modulo 3; for "~" the length itself, from 1 to 3 or more).
    std::array<std::array<std::array<std::size_t, 4>, 2>, 3> searched {};
    for (std::size_t c = bottom; c < segments.size(); ++c) {
        if (segments[c].kind != Segment::Kind::Delimiter)
            continue;
        while (segments[c].canClose && segments[c].length > 0) {
            Segment &closer = segments[c];
            const bool tilde = closer.delimiter == '~';
            const int character = closer.delimiter == '*' ? 0 : closer.delimiter == '_' ? 1 : 2;
            std::size_t &height
                = searched[character][closer.canOpen][tilde ? std::min(closer.length, 3) : closer.length % 3];
            const std::size_t floor = std::min(height, openers.size());
            std::size_t found = openers.size();
            for (std::size_t i = openers.size(); i-- > floor;) {
                if (matches(segments[openers[i]], closer)) {
                    found = i;
                    break;
                }
            }
            if (found == openers.size()) {
                height = openers.size();
                break;
            }
            const std::size_t o = openers[found];
            Segment &opener = segments[o];
            int use = 0;
            Style style = Strike;
            if (tilde) {
                use = closer.length;
            } else {
                use = opener.length >= 2 && closer.length >= 2 ? 2 : 1;
                style = use == 2 ? Strong : Emphasis;
            }
            opener.length -= use;
            closer.start += use;
            closer.length -= use;
            // The pair takes the inner ends of the runs and covers the segments between them.
            ++segments[o + 1].steps[style];
            --closer.steps[style];
            // The runs between the two can no longer open.
            openers.resize(opener.length > 0 ? found + 1 : found);
            for (auto &byCharacter : searched)
                for (auto &byOpening : byCharacter)
                    for (std::size_t &h : byOpening)
                        h = std::min(h, openers.size());
        }
        const Segment &run = segments[c];
        if (run.canOpen && run.length > 0)
            openers.push_back(c);
    }
}

void Reader::closeBracket()
{
    static const QRegularExpression destination(
        QStringLiteral("\\G\\]\\([ \\t]*(?:<([^<>\\n]*)>|([^\\s()<>]*))(?:[ \\t]+\"[^\"]*\")?[ \\t]*\\)"));
    const QRegularExpressionMatch match
        = m_brackets.empty() ? QRegularExpressionMatch() : matchHere(destination);
    if (!match.hasMatch() || match.capturedStart() != m_pos) {
        // A bracket not followed by a destination stays text.
        if (!m_brackets.empty())
            m_brackets.pop_back();
        addText(m_pos, 1);
        ++m_pos;
        return;
    }
    std::vector<Segment> &segments = m_reading.segments;
    const std::size_t opener = m_brackets.back();
    matchEmphasis(opener + 1);
    // Emphasis does not reach out of a link: what is left of its delimiter runs is text.
    for (std::size_t i = opener + 1; i < segments.size(); ++i) {
        if (segments[i].kind == Segment::Kind::Delimiter)
            segments[i].kind = Segment::Kind::Text;
    }
    m_reading.links.push_back(match.captured(match.capturedStart(1) < 0 ? 2 : 1));
    Segment &open = segments[opener];
    open.kind = Segment::Kind::Open;
    open.length = 0;
    open.link = int(m_reading.links.size() - 1);
    segments.push_back({ .kind = Segment::Kind::Close });
    // Links do not nest: earlier brackets stay text.
    m_brackets.clear();
    m_pos = match.capturedEnd();
}

Reading Reader::read()
{
    std::vector<Segment> &segments = m_reading.segments;
    const ReadingBound bound = readingBound(m_text);
    segments.reserve(bound.segments);
    m_reading.links.reserve(bound.links);
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('\\') && m_pos + 1 < m_text.size() && isAsciiPunctuation(m_text.at(m_pos + 1))) {
            addText(m_pos + 1, 1);
            m_pos += 2;
        } else if (c == QLatin1Char('`')) {
            readCodeSpan();
        } else if (c == QLatin1Char('<') && readAutolink()) {
        } else if (c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('~')) {
            readDelimiterRun();
        } else if (c == QLatin1Char('[')) {
            m_brackets.push_back(segments.size());
            segments.push_back({ .kind = Segment::Kind::Bracket, .start = int(m_pos), .length = 1 });
            ++m_pos;
        } else if (c == QLatin1Char(']')) {
            closeBracket();
        } else {
            // Plain characters up to the next one that may start syntax.
            qsizetype end = m_pos + 1;
            while (end < m_text.size() && !maySyntaxStartAt(m_text.at(end)))
                ++end;
            addText(m_pos, end - m_pos);
            m_pos = end;
        }
    }
    matchEmphasis(0);
    return std::move(m_reading);
}

// Characters of one style, as the text's spans give them.
struct StyledRun
{
    int start = 0;
    int length = 0;
    bool emphasis = false;
    bool strong = false;
    bool strikethrough = false;
    bool code = false;
    const QString *link = nullptr; // the address of the innermost link, if any

    bool isStyled() const { return emphasis || strong || strikethrough || code || !link->isEmpty(); }

    bool continues(const StyledRun &before) const
    {
        return before.start + before.length == start && before.emphasis == emphasis && before.strong == strong
            && before.strikethrough == strikethrough && before.code == code && *before.link == *link;
    }

    TextSpan span() const
    {
        return { .start = start,
            .length = length,
            .strong = strong,
            .emphasis = emphasis,
            .code = code,
            .strikethrough = strikethrough,
            .link = *link };
    }
};

// Calls `visit` with each run of styled characters of the reading, in order, each one as long as
// the characters next to each other keep one style.
template <typename Visit> void forEachStyledRun(const Reading &reading, Visit visit)
{
    static const QString noLink;
    StyleDepth depth {};
    std::vector<int> links; // open links, innermost last
    int textLength = 0;
    std::optional<StyledRun> pending;
    for (const Segment &segment : reading.segments) {
        for (int style = 0; style < StyleCount; ++style)
            depth[style] += segment.steps[style];
        if (segment.kind == Segment::Kind::Open)
            links.push_back(segment.link);
        else if (segment.kind == Segment::Kind::Close && !links.empty())
            links.pop_back();
        if (segment.length == 0)
            continue;
        const StyledRun run { .start = textLength,
            .length = segment.length,
            .emphasis = depth[Emphasis] > 0,
            .strong = depth[Strong] > 0,
            .strikethrough = depth[Strike] > 0,
            .code = segment.kind == Segment::Kind::Code,
            .link = links.empty() ? &noLink : &reading.links[std::size_t(links.back())] };
        textLength += segment.length;
        if (!run.isStyled())
            continue;
        if (pending && run.continues(*pending)) {
            pending->length += run.length;
            continue;
        }
        if (pending)
            visit(*pending);
        pending = run;
    }
    if (pending)
        visit(*pending);
}

// The text of the segments and its spans, each allocated once at its final size: a text of 1M
// characters in short styled runs has some 175,000 spans.
AttributedText styledText(const QString &source, const Reading &reading)
{
    AttributedText result;
    qsizetype length = 0;
    for (const Segment &segment : reading.segments)
        length += segment.length;
    result.text.reserve(length);
    for (const Segment &segment : reading.segments)
        result.text.append(QStringView(source).mid(segment.start, segment.length));
    std::size_t spans = 0;
    forEachStyledRun(reading, [&](const StyledRun &) { ++spans; });
    result.spans.reserve(spans);
    forEachStyledRun(reading, [&](const StyledRun &run) { result.spans.push_back(run.span()); });
    return result;
}

} // namespace

AttributedText inlineMarkdown(const QString &text)
{
    return styledText(text, Reader(text).read());
}

} // namespace vorn
