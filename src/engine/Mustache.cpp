#include "engine/Mustache.h"

#include "engine/TextHash.h"

#include <QHash>
#include <QMutex>
#include <QVarLengthArray>
#include <array>
#include <unordered_map>

namespace vorn::Mustache {

namespace {

// Spaces and tabs, not line breaks: white space around a name inside a tag.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

struct OpenSection
{
    QString name;
    bool inverted = false;
    TokenList outer;
};

struct ParseCache
{
    QMutex lock;
    std::unordered_map<QString, Parsed, TextHash> entries;
};

ParseCache &parseCache()
{
    static ParseCache cache;
    return cache;
}

bool isPathCharacter(char32_t c)
{
    return c == U'_' || c == U'.' || QChar::isLetterOrNumber(c);
}

} // namespace

std::optional<TokenList> parse(const QString &source)
{
    const QStringView all(source);
    TokenList current;
    std::vector<OpenSection> open;
    qsizetype position = 0;

    const auto appendText = [&current](QStringView text) {
        if (!text.isEmpty())
            current.push_back(Token { Token::Kind::text, text.toString(), false, {} });
    };

    while (true) {
        const qsizetype opening = all.indexOf(u"{{", position);
        if (opening < 0) {
            appendText(all.mid(position));
            if (!open.empty())
                return std::nullopt;
            return current;
        }
        appendText(all.mid(position, opening - position));

        const qsizetype closing = all.indexOf(u"}}", opening + 2);
        if (closing < 0)
            return std::nullopt;
        QStringView inside = all.mid(opening + 2, closing - opening - 2);
        position = closing + 2;

        QChar sigil;
        if (!inside.isEmpty()
            && (inside[0] == u'#' || inside[0] == u'^' || inside[0] == u'/' || inside[0] == u'!')) {
            sigil = inside[0];
            inside = inside.mid(1);
        }
        QString name = trimmedBlanks(inside);

        if (sigil.isNull()) {
            current.push_back(Token { Token::Kind::variable, std::move(name), false, {} });
        } else if (sigil == u'!') {
            // A comment writes nothing.
        } else if (sigil == u'#' || sigil == u'^') {
            if (open.size() >= std::size_t(maxSectionDepth))
                return std::nullopt;
            open.push_back(OpenSection { std::move(name), sigil == u'^', std::move(current) });
            current = {};
        } else {
            if (open.empty() || open.back().name != name)
                return std::nullopt;
            OpenSection section = std::move(open.back());
            open.pop_back();
            Token token { Token::Kind::section, std::move(section.name), section.inverted,
                std::move(current) };
            current = std::move(section.outer);
            current.push_back(std::move(token));
        }
    }
}

namespace {

// parse() through the process-wide cache.
Parsed cachedTokens(const QString &source)
{
    ParseCache &cache = parseCache();
    {
        QMutexLocker locker(&cache.lock);
        if (auto it = cache.entries.find(source); it != cache.entries.end())
            return it->second;
    }

    // Parsed outside the lock: two threads that miss on one template both parse it, and the
    // later insertion stays.
    Parsed parsed;
    if (auto list = parse(source))
        parsed = std::make_shared<const TokenList>(std::move(*list));

    QMutexLocker locker(&cache.lock);
    if (cache.entries.size() > parseCacheLimit)
        cache.entries.clear();
    cache.entries.insert_or_assign(source, parsed);
    return parsed;
}

// The templates this thread looked up last, by the text they were looked up with. A board asks
// for the same few templates on every drawing, each time with the same shared text, so a
// lookup by the text's address finds them without hashing or comparing it. The kept copy holds
// the text, so an address seen again still holds the same characters; texts that do not own
// their characters (raw data) are looked up by content.
struct RecentParses
{
    static constexpr std::size_t size = 8;
    std::array<std::pair<QString, Parsed>, size> entries;
    std::size_t next = 0;

    const Parsed *find(const QString &source) const
    {
        for (const auto &[text, parsed] : entries) {
            if (text.isSharedWith(source) && text.constData() == source.constData()
                && text.size() == source.size())
                return &parsed;
        }
        return nullptr;
    }

    void remember(const QString &source, const Parsed &parsed)
    {
        if (!source.data_ptr().isMutable())
            return;
        entries[next] = { source, parsed };
        next = (next + 1) % size;
    }
};

thread_local RecentParses recentParses;

} // namespace

Parsed tokens(const QString &source)
{
    if (const Parsed *recent = recentParses.find(source))
        return *recent;
    const Parsed parsed = cachedTokens(source);
    recentParses.remember(source, parsed);
    return parsed;
}

std::size_t parseCacheSize()
{
    ParseCache &cache = parseCache();
    QMutexLocker locker(&cache.lock);
    return cache.entries.size();
}

namespace {

// The output is gathered in a buffer that appends with a plain copy and becomes one text at
// the end: appending to a text checks for sharing and growth on every piece.
using Output = QVarLengthArray<QChar, 1024>;

void append(Output &out, const QString &text)
{
    out.append(text.constData(), text.size());
}

void renderInto(Output &out, const TokenList &tokens, const VariableText &variable, const SectionTest &test)
{
    for (const Token &token : tokens) {
        switch (token.kind) {
        case Token::Kind::text:
            append(out, token.text);
            break;
        case Token::Kind::variable:
            append(out, variable(token.text));
            break;
        case Token::Kind::section:
            // Recursion is bounded by maxSectionDepth, enforced when parsing.
            if (test(token.text) != token.inverted)
                renderInto(out, token.children, variable, test);
            break;
        }
    }
}

} // namespace

QString render(const TokenList &tokens, const VariableText &variable, const SectionTest &test)
{
    Output out;
    renderInto(out, tokens, variable, test);
    return QString(out.constData(), out.size());
}

std::optional<QString> barePath(const std::optional<QString> &source)
{
    if (!source)
        return std::nullopt;
    const QString whole = trimmedBlanks(*source);
    if (whole.size() <= 4 || !whole.startsWith(u"{{") || !whole.endsWith(u"}}"))
        return std::nullopt;
    QString inside = trimmedBlanks(QStringView(whole).mid(2, whole.size() - 4));
    if (inside.isEmpty())
        return std::nullopt;
    for (char32_t c : QStringView(inside).toUcs4()) {
        if (!isPathCharacter(c))
            return std::nullopt;
    }
    return inside;
}

} // namespace vorn::Mustache
