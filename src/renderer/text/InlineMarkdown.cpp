#include "renderer/text/InlineMarkdown.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace vorn {

namespace {

// One segment of the text between reading and styling. Delimiter runs and brackets stay segments of
// their own until emphasis and links are matched; what is left of them is literal text.
struct Segment
{
    enum class Kind { Text, Delimiter, Bracket, Open, Close }; // Open, Close: of a link
    enum Style { Emphasis = 1, Strong = 2, Strike = 4, Code = 8 };

    Kind kind = Kind::Text;
    QString text {};
    int style = 0; // Text: Code for a code span
    QString link {};
    // Delimiter: the emphasis styles that close before what is left of the run and open after it.
    // Kept on the run rather than inserted as segments, so that matching stays linear.
    std::vector<int> closes {};
    std::vector<int> opens {};
    QChar delimiter {};
    int count = 0;
    bool canOpen = false;
    bool canClose = false;
    bool active = true; // false inside a link, whose emphasis is paired already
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

    std::vector<Segment> read();

private:
    void addText(const QString &text);
    bool readCodeSpan();
    bool readAutolink();
    void readDelimiterRun();
    void closeBracket();
    void matchEmphasis(std::size_t bottom);
    bool matches(const Segment &opener, const Segment &closer) const;

    // Matches a pattern at the reading position only. Unless told otherwise, the expression engine
    // checks the whole subject for valid UTF-16 at every match, and tries every later position
    // when the pattern fails at the first, either of which makes a text with many "<" or "]"
    // cost the square of its length; the text it matches in is made valid once instead.
    QRegularExpressionMatch matchHere(const QRegularExpression &pattern) const;

    const QString &m_text;
    // The text with every lone surrogate replaced, one code unit for one, so that positions agree.
    const QString m_matchText;
    qsizetype m_pos = 0;
    std::vector<Segment> m_segments;
    // The brackets that may still open a link, innermost last.
    std::vector<std::size_t> m_brackets;
};

QRegularExpressionMatch Reader::matchHere(const QRegularExpression &pattern) const
{
    return pattern.match(m_matchText, m_pos, QRegularExpression::NormalMatch,
        QRegularExpression::AnchorAtOffsetMatchOption
            | QRegularExpression::DontCheckSubjectStringMatchOption);
}

void Reader::addText(const QString &text)
{
    if (!m_segments.empty() && m_segments.back().kind == Segment::Kind::Text && m_segments.back().style == 0)
        m_segments.back().text += text;
    else
        m_segments.push_back({ Segment::Kind::Text, text });
}

bool Reader::readCodeSpan()
{
    qsizetype run = 0;
    while (m_pos + run < m_text.size() && m_text.at(m_pos + run) == QLatin1Char('`'))
        ++run;
    for (qsizetype i = m_pos + run; i < m_text.size();) {
        if (m_text.at(i) != QLatin1Char('`')) {
            ++i;
            continue;
        }
        qsizetype closing = 0;
        while (i + closing < m_text.size() && m_text.at(i + closing) == QLatin1Char('`'))
            ++closing;
        if (closing == run) {
            QString content = m_text.mid(m_pos + run, i - m_pos - run);
            if (content.size() >= 2 && content.front() == QLatin1Char(' ')
                && content.back() == QLatin1Char(' ') && !content.trimmed().isEmpty())
                content = content.mid(1, content.size() - 2);
            m_segments.push_back({ Segment::Kind::Text, content, Segment::Code });
            m_pos = i + closing;
            return true;
        }
        i += closing;
    }
    addText(m_text.mid(m_pos, run));
    m_pos += run;
    return true;
}

bool Reader::readAutolink()
{
    static const QRegularExpression autolink(QStringLiteral("\\G<([A-Za-z][A-Za-z0-9+.-]{1,31}:[^\\s<>]*)>"));
    const QRegularExpressionMatch match = matchHere(autolink);
    if (!match.hasMatch() || match.capturedStart() != m_pos)
        return false;
    // As written, lone surrogates included.
    const QString address = m_text.mid(match.capturedStart(1), match.capturedLength(1));
    Segment open { Segment::Kind::Open };
    open.link = address;
    m_segments.push_back(open);
    m_segments.push_back({ Segment::Kind::Text, address, 0 });
    m_segments.push_back({ Segment::Kind::Close });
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
    Segment segment { Segment::Kind::Delimiter, m_text.mid(m_pos, end - m_pos) };
    segment.delimiter = c;
    segment.count = int(end - m_pos);
    if (c == QLatin1Char('_')) {
        segment.canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
        segment.canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
    } else {
        segment.canOpen = leftFlanking;
        segment.canClose = rightFlanking;
    }
    m_segments.push_back(segment);
    m_pos = end;
}

bool Reader::matches(const Segment &opener, const Segment &closer) const
{
    if (opener.kind != Segment::Kind::Delimiter || !opener.active || !opener.canOpen
        || opener.delimiter != closer.delimiter)
        return false;
    if (closer.delimiter == QLatin1Char('~'))
        return opener.count == closer.count && opener.count <= 2;
    // A run that can both open and close pairs only when the lengths do not add up to a
    // multiple of three, unless both are multiples of three.
    if ((opener.canClose || closer.canOpen) && (opener.count + closer.count) % 3 == 0
        && (opener.count % 3 != 0 || closer.count % 3 != 0))
        return false;
    return true;
}

// Pairs the delimiter runs from `bottom` on. The runs that may still open wait on a stack; a
// closer looks down it for the nearest opener that pairs with it, and the runs between the two
// can no longer pair. A closer that finds none records how far it looked, so that the next
// closer of the same kind starts above that point: long texts of unmatched runs stay linear.
void Reader::matchEmphasis(std::size_t bottom)
{
    std::vector<std::size_t> openers;
    // Whether an opener pairs depends on the closer only through its character, whether it can
    // open too, and its length (modulo 3; for "~" the length itself).
    std::map<std::tuple<char16_t, bool, int>, std::size_t> searched;
    for (std::size_t c = bottom; c < m_segments.size(); ++c) {
        if (m_segments[c].kind != Segment::Kind::Delimiter || !m_segments[c].active)
            continue;
        while (m_segments[c].canClose && m_segments[c].count > 0) {
            Segment &closer = m_segments[c];
            const bool tilde = closer.delimiter == QLatin1Char('~');
            const auto key = std::make_tuple(closer.delimiter.unicode(), closer.canOpen,
                tilde ? std::min(closer.count, 3) : closer.count % 3);
            const std::size_t floor = std::min(searched[key], openers.size());
            std::size_t found = openers.size();
            for (std::size_t i = openers.size(); i-- > floor;) {
                if (matches(m_segments[openers[i]], closer)) {
                    found = i;
                    break;
                }
            }
            if (found == openers.size()) {
                searched[key] = openers.size();
                break;
            }
            Segment &opener = m_segments[openers[found]];
            int use = 0, style = 0;
            if (tilde) {
                use = closer.count;
                style = Segment::Strike;
            } else {
                use = opener.count >= 2 && closer.count >= 2 ? 2 : 1;
                style = use == 2 ? Segment::Strong : Segment::Emphasis;
            }
            opener.count -= use;
            opener.text.chop(use);
            closer.count -= use;
            closer.text.remove(0, use);
            // Each new pair lies outside the pairs the two runs already took part in.
            opener.opens.insert(opener.opens.begin(), style);
            closer.closes.push_back(style);
            // The runs between the two can no longer open.
            openers.resize(opener.count > 0 ? found + 1 : found);
            for (auto &[kind, height] : searched)
                height = std::min(height, openers.size());
        }
        Segment &run = m_segments[c];
        if (run.canOpen && run.count > 0)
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
        addText(QStringLiteral("]"));
        ++m_pos;
        return;
    }
    const std::size_t opener = m_brackets.back();
    matchEmphasis(opener + 1);
    // Emphasis does not reach out of a link.
    for (std::size_t i = opener + 1; i < m_segments.size(); ++i)
        m_segments[i].active = false;
    Segment &open = m_segments[opener];
    open.kind = Segment::Kind::Open;
    open.text.clear();
    open.link = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
    m_segments.push_back({ Segment::Kind::Close });
    // Links do not nest: earlier brackets stay text.
    m_brackets.clear();
    m_pos = match.capturedEnd();
}

std::vector<Segment> Reader::read()
{
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('\\') && m_pos + 1 < m_text.size() && isAsciiPunctuation(m_text.at(m_pos + 1))) {
            addText(QString(m_text.at(m_pos + 1)));
            m_pos += 2;
        } else if (c == QLatin1Char('`')) {
            readCodeSpan();
        } else if (c == QLatin1Char('<') && readAutolink()) {
        } else if (c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('~')) {
            readDelimiterRun();
        } else if (c == QLatin1Char('[')) {
            m_brackets.push_back(m_segments.size());
            m_segments.push_back({ Segment::Kind::Bracket, QStringLiteral("[") });
            ++m_pos;
        } else if (c == QLatin1Char(']')) {
            closeBracket();
        } else {
            // Plain characters up to the next one that may start syntax.
            qsizetype end = m_pos + 1;
            while (end < m_text.size() && !QStringView(u"\\`<*_~[]").contains(m_text.at(end)))
                ++end;
            addText(m_text.mid(m_pos, end - m_pos));
            m_pos = end;
        }
    }
    matchEmphasis(0);
    return m_segments;
}

} // namespace

AttributedText inlineMarkdown(const QString &text)
{
    const std::vector<Segment> segments = Reader(text).read();
    AttributedText result;
    int emphasis = 0, strong = 0, strike = 0;
    std::vector<QString> links;
    auto change = [&](int style, int step) {
        if (style == Segment::Emphasis)
            emphasis += step;
        else if (style == Segment::Strong)
            strong += step;
        else if (style == Segment::Strike)
            strike += step;
    };
    auto append = [&](const Segment &segment) {
        TextSpan span;
        span.start = int(result.text.size());
        span.length = int(segment.text.size());
        span.emphasis = emphasis > 0;
        span.strong = strong > 0;
        span.strikethrough = strike > 0;
        span.code = segment.style == Segment::Code;
        span.link = links.empty() ? QString() : links.back();
        result.text += segment.text;
        const bool styled
            = span.emphasis || span.strong || span.strikethrough || span.code || !span.link.isEmpty();
        if (!styled)
            return;
        TextSpan *last = result.spans.empty() ? nullptr : &result.spans.back();
        if (last && last->start + last->length == span.start && last->emphasis == span.emphasis
            && last->strong == span.strong && last->strikethrough == span.strikethrough
            && last->code == span.code && last->link == span.link)
            last->length += span.length;
        else
            result.spans.push_back(span);
    };
    for (const Segment &segment : segments) {
        if (segment.kind == Segment::Kind::Open)
            links.push_back(segment.link);
        else if (segment.kind == Segment::Kind::Close && !links.empty())
            links.pop_back();
        if (segment.kind == Segment::Kind::Open || segment.kind == Segment::Kind::Close)
            continue;
        for (int style : segment.closes)
            change(style, -1);
        if (!segment.text.isEmpty())
            append(segment);
        for (int style : segment.opens)
            change(style, 1);
    }
    return result;
}

} // namespace vorn
