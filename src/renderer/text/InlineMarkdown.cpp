#include "renderer/text/InlineMarkdown.h"

#include <QRegularExpression>
#include <vector>

namespace vorn {

namespace {

// One segment of the text between reading and styling. Delimiter runs and brackets stay segments of
// their own until emphasis and links are matched; what is left of them is literal text.
struct Segment
{
    enum class Kind { Text, Delimiter, Bracket, Open, Close };
    enum Style { Emphasis = 1, Strong = 2, Strike = 4, Code = 8, Link = 16 };

    Kind kind = Kind::Text;
    QString text {};
    int style = 0; // Open, Close: the style; Text: Code for a code span
    QString link {};
    QChar delimiter {};
    int count = 0;
    bool canOpen = false;
    bool canClose = false;
    bool active = true;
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

class Reader
{
public:
    explicit Reader(const QString &text)
        : m_text(text)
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

    const QString &m_text;
    qsizetype m_pos = 0;
    std::vector<Segment> m_segments;
};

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
    const QRegularExpressionMatch match = autolink.match(m_text, m_pos);
    if (!match.hasMatch() || match.capturedStart() != m_pos)
        return false;
    const QString address = match.captured(1);
    Segment open { Segment::Kind::Open, {}, Segment::Link };
    open.link = address;
    m_segments.push_back(open);
    m_segments.push_back({ Segment::Kind::Text, address, 0 });
    m_segments.push_back({ Segment::Kind::Close, {}, Segment::Link });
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

void Reader::matchEmphasis(std::size_t bottom)
{
    for (std::size_t c = bottom; c < m_segments.size(); ++c) {
        while (m_segments[c].kind == Segment::Kind::Delimiter && m_segments[c].active
            && m_segments[c].canClose && m_segments[c].count > 0) {
            std::size_t o = c;
            bool found = false;
            while (o > bottom) {
                --o;
                if (matches(m_segments[o], m_segments[c])) {
                    found = true;
                    break;
                }
            }
            if (!found)
                break;
            Segment &opener = m_segments[o];
            Segment &closer = m_segments[c];
            int use = 0, style = 0;
            if (closer.delimiter == QLatin1Char('~')) {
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
            for (std::size_t between = o + 1; between < c; ++between) {
                if (m_segments[between].kind == Segment::Kind::Delimiter)
                    m_segments[between].active = false;
            }
            m_segments.insert(
                m_segments.begin() + std::ptrdiff_t(c), Segment { Segment::Kind::Close, {}, style });
            m_segments.insert(
                m_segments.begin() + std::ptrdiff_t(o + 1), Segment { Segment::Kind::Open, {}, style });
            c += 2;
        }
    }
}

void Reader::closeBracket()
{
    std::size_t opener = m_segments.size();
    for (std::size_t i = m_segments.size(); i-- > 0;) {
        if (m_segments[i].kind == Segment::Kind::Bracket && m_segments[i].active) {
            opener = i;
            break;
        }
    }
    static const QRegularExpression destination(
        QStringLiteral("\\G\\]\\([ \\t]*(?:<([^<>\\n]*)>|([^\\s()<>]*))(?:[ \\t]+\"[^\"]*\")?[ \\t]*\\)"));
    const QRegularExpressionMatch match
        = opener < m_segments.size() ? destination.match(m_text, m_pos) : QRegularExpressionMatch();
    if (opener >= m_segments.size() || !match.hasMatch() || match.capturedStart() != m_pos) {
        if (opener < m_segments.size())
            m_segments[opener].active = false;
        addText(QStringLiteral("]"));
        ++m_pos;
        return;
    }
    matchEmphasis(opener + 1);
    Segment &open = m_segments[opener];
    open.kind = Segment::Kind::Open;
    open.style = Segment::Link;
    open.text.clear();
    open.link = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
    m_segments.push_back({ Segment::Kind::Close, {}, Segment::Link });
    // Links do not nest: earlier openers become text.
    for (std::size_t i = 0; i < opener; ++i) {
        if (m_segments[i].kind == Segment::Kind::Bracket)
            m_segments[i].active = false;
    }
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
            m_segments.push_back({ Segment::Kind::Bracket, QStringLiteral("[") });
            ++m_pos;
        } else if (c == QLatin1Char(']')) {
            closeBracket();
        } else {
            addText(QString(c));
            ++m_pos;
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
    for (const Segment &segment : segments) {
        if (segment.kind == Segment::Kind::Open || segment.kind == Segment::Kind::Close) {
            const int step = segment.kind == Segment::Kind::Open ? 1 : -1;
            if (segment.style == Segment::Emphasis)
                emphasis += step;
            else if (segment.style == Segment::Strong)
                strong += step;
            else if (segment.style == Segment::Strike)
                strike += step;
            else if (segment.style == Segment::Link && step > 0)
                links.push_back(segment.link);
            else if (segment.style == Segment::Link && !links.empty())
                links.pop_back();
            continue;
        }
        if (segment.text.isEmpty())
            continue;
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
            continue;
        TextSpan *last = result.spans.empty() ? nullptr : &result.spans.back();
        if (last && last->start + last->length == span.start && last->emphasis == span.emphasis
            && last->strong == span.strong && last->strikethrough == span.strikethrough
            && last->code == span.code && last->link == span.link)
            last->length += span.length;
        else
            result.spans.push_back(span);
    }
    return result;
}

} // namespace vorn
