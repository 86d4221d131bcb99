#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

// The small template language of board texts: literal text, variables {{path}}, sections
// {{#path}}…{{/path}} and {{^path}}…{{/path}}, comments {{!…}}. What a path means is the
// caller's business: rendering goes through two callbacks.
namespace Mustache {

struct Token
{
    enum class Kind { text, variable, section };

    Kind kind = Kind::text;
    // The literal text of a text token; the name of a variable or a section.
    QString text;
    bool inverted = false;
    std::vector<Token> children;

    friend bool operator==(const Token &, const Token &) = default;
};

using TokenList = std::vector<Token>;
// A parse handed out by the cache: shared and immutable, so emptying the cache never pulls a
// parse from under a caller. Null means the template does not parse.
using Parsed = std::shared_ptr<const TokenList>;

// Sections nest at most this deep. Rendering and destroying tokens recurse once per level;
// the cap keeps a hostile template from exhausting the stack, and a deeper template does not
// parse.
constexpr int maxSectionDepth = 64;

// The cache is emptied when an insertion finds more than this many entries.
constexpr std::size_t parseCacheLimit = 2000;

// Parses a template; none for an unclosed tag, an unclosed section, a close without an open
// section, a mismatched close, or sections nested deeper than maxSectionDepth.
std::optional<TokenList> parse(const QString &source);

// parse() through the process-wide cache. Safe from any thread.
Parsed tokens(const QString &source);

// Entries in the process-wide cache; for tests of its bound.
std::size_t parseCacheSize();

using VariableText = std::function<QString(const QString &name)>;
using SectionTest = std::function<bool(const QString &name)>;

QString render(const TokenList &tokens, const VariableText &variable, const SectionTest &test);

// The path of a template that is exactly one variable of letters, numbers, "_" and ".", such
// as "{{ board.total }}"; none otherwise.
std::optional<QString> barePath(const std::optional<QString> &source);

} // namespace Mustache

} // namespace vorn
