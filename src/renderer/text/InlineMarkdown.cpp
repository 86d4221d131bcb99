#include "renderer/text/InlineMarkdown.h"

#include <QRegularExpression>
#include <vector>

namespace vorn {

namespace {

// One piece of the text between reading and styling. Delimiter runs and brackets stay pieces of
// their own until emphasis and links are matched; what is left of them is literal text.
struct Piece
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

    std::vector<Piece> read();

private:
    void addText(const QString &text);
    bool readCodeSpan();
    bool readAutolink();
    void readDelimiterRun();
    void closeBracket();
    void matchEmphasis(std::size_t bottom);
    bool matches(const Piece &opener, const Piece &closer) const;

    const QString &m_text;
    qsizetype m_pos = 0;
    std::vector<Piece> m_pieces;
};

void Reader::addText(const QString &text)
{
    if (!m_pieces.empty() && m_pieces.back().kind == Piece::Kind::Text && m_pieces.back().style == 0)
        m_pieces.back().text += text;
    else
        m_pieces.push_back({ Piece::Kind::Text, text });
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
            m_pieces.push_back({ Piece::Kind::Text, content, Piece::Code });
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
    Piece open { Piece::Kind::Open, {}, Piece::Link };
    open.link = address;
    m_pieces.push_back(open);
    m_pieces.push_back({ Piece::Kind::Text, address, 0 });
    m_pieces.push_back({ Piece::Kind::Close, {}, Piece::Link });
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
    Piece piece { Piece::Kind::Delimiter, m_text.mid(m_pos, end - m_pos) };
    piece.delimiter = c;
    piece.count = int(end - m_pos);
    if (c == QLatin1Char('_')) {
        piece.canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
        piece.canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
    } else {
        piece.canOpen = leftFlanking;
        piece.canClose = rightFlanking;
    }
    m_pieces.push_back(piece);
    m_pos = end;
}

bool Reader::matches(const Piece &opener, const Piece &closer) const
{
    if (opener.kind != Piece::Kind::Delimiter || !opener.active || !opener.canOpen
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
    for (std::size_t c = bottom; c < m_pieces.size(); ++c) {
        while (m_pieces[c].kind == Piece::Kind::Delimiter && m_pieces[c].active && m_pieces[c].canClose
            && m_pieces[c].count > 0) {
            std::size_t o = c;
            bool found = false;
            while (o > bottom) {
                --o;
                if (matches(m_pieces[o], m_pieces[c])) {
                    found = true;
                    break;
                }
            }
            if (!found)
                break;
            Piece &opener = m_pieces[o];
            Piece &closer = m_pieces[c];
            int use = 0, style = 0;
            if (closer.delimiter == QLatin1Char('~')) {
                use = closer.count;
                style = Piece::Strike;
            } else {
                use = opener.count >= 2 && closer.count >= 2 ? 2 : 1;
                style = use == 2 ? Piece::Strong : Piece::Emphasis;
            }
            opener.count -= use;
            opener.text.chop(use);
            closer.count -= use;
            closer.text.remove(0, use);
            for (std::size_t between = o + 1; between < c; ++between) {
                if (m_pieces[between].kind == Piece::Kind::Delimiter)
                    m_pieces[between].active = false;
            }
            m_pieces.insert(m_pieces.begin() + std::ptrdiff_t(c), Piece { Piece::Kind::Close, {}, style });
            m_pieces.insert(m_pieces.begin() + std::ptrdiff_t(o + 1), Piece { Piece::Kind::Open, {}, style });
            c += 2;
        }
    }
}

void Reader::closeBracket()
{
    std::size_t opener = m_pieces.size();
    for (std::size_t i = m_pieces.size(); i-- > 0;) {
        if (m_pieces[i].kind == Piece::Kind::Bracket && m_pieces[i].active) {
            opener = i;
            break;
        }
    }
    static const QRegularExpression destination(
        QStringLiteral("\\G\\]\\([ \\t]*(?:<([^<>\\n]*)>|([^\\s()<>]*))(?:[ \\t]+\"[^\"]*\")?[ \\t]*\\)"));
    const QRegularExpressionMatch match
        = opener < m_pieces.size() ? destination.match(m_text, m_pos) : QRegularExpressionMatch();
    if (opener >= m_pieces.size() || !match.hasMatch() || match.capturedStart() != m_pos) {
        if (opener < m_pieces.size())
            m_pieces[opener].active = false;
        addText(QStringLiteral("]"));
        ++m_pos;
        return;
    }
    matchEmphasis(opener + 1);
    Piece &open = m_pieces[opener];
    open.kind = Piece::Kind::Open;
    open.style = Piece::Link;
    open.text.clear();
    open.link = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
    m_pieces.push_back({ Piece::Kind::Close, {}, Piece::Link });
    // Links do not nest: earlier openers become text.
    for (std::size_t i = 0; i < opener; ++i) {
        if (m_pieces[i].kind == Piece::Kind::Bracket)
            m_pieces[i].active = false;
    }
    m_pos = match.capturedEnd();
}

std::vector<Piece> Reader::read()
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
            m_pieces.push_back({ Piece::Kind::Bracket, QStringLiteral("[") });
            ++m_pos;
        } else if (c == QLatin1Char(']')) {
            closeBracket();
        } else {
            addText(QString(c));
            ++m_pos;
        }
    }
    matchEmphasis(0);
    return m_pieces;
}

} // namespace

AttributedText inlineMarkdown(const QString &text)
{
    const std::vector<Piece> pieces = Reader(text).read();
    AttributedText result;
    int emphasis = 0, strong = 0, strike = 0;
    std::vector<QString> links;
    for (const Piece &piece : pieces) {
        if (piece.kind == Piece::Kind::Open || piece.kind == Piece::Kind::Close) {
            const int step = piece.kind == Piece::Kind::Open ? 1 : -1;
            if (piece.style == Piece::Emphasis)
                emphasis += step;
            else if (piece.style == Piece::Strong)
                strong += step;
            else if (piece.style == Piece::Strike)
                strike += step;
            else if (piece.style == Piece::Link && step > 0)
                links.push_back(piece.link);
            else if (piece.style == Piece::Link && !links.empty())
                links.pop_back();
            continue;
        }
        if (piece.text.isEmpty())
            continue;
        TextSpan span;
        span.start = int(result.text.size());
        span.length = int(piece.text.size());
        span.emphasis = emphasis > 0;
        span.strong = strong > 0;
        span.strikethrough = strike > 0;
        span.code = piece.style == Piece::Code;
        span.link = links.empty() ? QString() : links.back();
        result.text += piece.text;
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
