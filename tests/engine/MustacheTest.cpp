/*
 * Checks a Mustache dialect from parsing through rendering to the cache of parses. parse() turns a
 * template into a tree of text, variable and section tokens or refuses it as a whole, and render()
 * walks that tree with one callback for variable text and one that decides whether a section
 * shows. barePath() picks out templates that are a single variable. tokens() hands out cached
 * parses, and parseCacheSize() lets the tests watch the cache grow and empty.
 */
#include "engine/Mustache.h"

#include "EngineTestSupport.h"

#include <QSet>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace vorn;
using Mustache::Token;
using Mustache::TokenList;

namespace {

// Inverted is false and the children are empty here and in variable(), so expected trees spell out
// these members the same way for both kinds.
Token text(const char *t)
{
    return Token { Token::Kind::text, QString::fromUtf8(t), false, {} };
}

Token variable(const char *name)
{
    return Token { Token::Kind::variable, QString::fromUtf8(name), false, {} };
}

// The children are taken by value and moved in, so nested calls build a tree from the inside out.
Token section(const char *name, bool inverted, TokenList children)
{
    return Token { Token::Kind::section, QString::fromUtf8(name), inverted, std::move(children) };
}

// Renders with variables written as "<name>" and sections true when their name is listed.
QString renderWith(const QString &source, const QSet<QString> &trueNames)
{
    auto parsed = Mustache::parse(source);
    // EXPECT is used because an ASSERT returns without a value, which a function returning QString
    // cannot do. The check below then keeps the empty result from being dereferenced.
    EXPECT_TRUE(parsed.has_value()) << source.toStdString();
    if (!parsed)
        return QStringLiteral("<no parse>");
    return Mustache::render(
        *parsed, [](const QString &name) -> QString { return u'<' + name + u'>'; },
        [&](const QString &name) { return trueNames.contains(name); });
}

} // namespace

// Spaces and tabs around a name are dropped, line breaks are kept, and an empty name is accepted.
// A comment tag leaves no token, yet the texts on its two sides stay separate: "x{{! a note }}y"
// gives two text tokens, not "xy".
TEST(MustacheParse, ReadsTagsAsWritten)
{
    struct Case
    {
        const char *source;
        TokenList expected;
    };
    const Case cases[] = {
        { "", {} },
        { "plain text", { text("plain text") } },
        { "a {{ name }} b", { text("a "), variable("name"), text(" b") } },
        { "{{\tname\t}}", { variable("name") } },
        { "{{}}{{  }}", { variable(""), variable("") } },
        // The sigil must follow the braces at once; padding before it makes a variable.
        { "{{ #a}}", { variable("#a") } },
        { "{{# a }}x{{/ a }}", { section("a", false, { text("x") }) } },
        { "{{^a}}x{{/a}}", { section("a", true, { text("x") }) } },
        { "x{{! a note }}y", { text("x"), text("y") } },
        // No triple braces: the inside runs to the first closing pair.
        { "{{{a}}}", { variable("{a"), text("}") } },
        // Line breaks are not white space for names and stay in the text around tags.
        { "{{#a}}\n{{b}}\n{{/a}}", { section("a", false, { text("\n"), variable("b"), text("\n") }) } },
        { "{{\nb}}", { variable("\nb") } },
        { "{{#a}}{{#b}}y{{/b}}{{/a}}", { section("a", false, { section("b", false, { text("y") }) }) } },
    };
    for (const Case &c : cases) {
        const auto parsed = Mustache::parse(QString::fromUtf8(c.source));
        // Has to be fatal, since the next line dereferences the result.
        ASSERT_TRUE(parsed.has_value()) << c.source;
        EXPECT_EQ(*parsed, c.expected) << c.source;
    }
}

// One error refuses the whole template; no partial token list comes back. In the crossed case
// {{/a}} arrives while b is the innermost open section, so the names do not match even though both
// sections are closed later.
TEST(MustacheParse, MalformedTemplatesGiveNoParse)
{
    for (const char *source :
        { "{{a", "x {{#a}}x", "x{{/a}}", "{{#a}}x{{/b}}", "{{#a}}{{#b}}{{/a}}{{/b}}", "{{!open" }) {
        EXPECT_FALSE(Mustache::parse(QString::fromUtf8(source)).has_value()) << source;
    }
}

TEST(MustacheParse, HostileNestingIsRefusedRatherThanRecursedInto)
{
    // Depth 2 gives {{#a}}{{#a}}x{{/a}}{{/a}}. The text is well formed at any depth, so a refusal
    // can come from the depth alone.
    const auto nested = [](int depth) -> QString {
        return QStringLiteral("{{#a}}").repeated(depth) + u'x' + QStringLiteral("{{/a}}").repeated(depth);
    };
    // The limit is inclusive: exactly maxSectionDepth levels parse and one more does not.
    EXPECT_TRUE(Mustache::parse(nested(Mustache::maxSectionDepth)).has_value());
    EXPECT_FALSE(Mustache::parse(nested(Mustache::maxSectionDepth + 1)).has_value());
    // Far deeper than any stack could render recursively.
    EXPECT_FALSE(Mustache::parse(nested(200000)).has_value());
}

// A listed name shows {{#a}} once and hides {{^a}}; an unlisted name does the reverse. Nested
// sections need both tests to hold: with a alone the inner b still hides y.
TEST(MustacheRender, SectionsFollowTheTestAndNeverIterate)
{
    struct Case
    {
        const char *source;
        QSet<QString> trueNames;
        const char *expected;
    };
    const Case cases[] = {
        { "", {}, "" },
        { "{{#a}}x{{/a}}", { QStringLiteral("a") }, "x" },
        { "{{#a}}x{{/a}}", {}, "" },
        { "{{^a}}x{{/a}}", {}, "x" },
        { "{{^a}}x{{/a}}", { QStringLiteral("a") }, "" },
        { "{{#a}}{{#b}}y{{/b}}{{/a}}", { QStringLiteral("a") }, "" },
        { "{{#a}}{{#b}}y{{/b}}{{/a}}", { QStringLiteral("a"), QStringLiteral("b") }, "y" },
        // Names inside a section are looked up as outside it.
        { "{{#a}}{{a}}/{{ b }}{{/a}}", { QStringLiteral("a") }, "<a>/<b>" },
        { "{{! note }}", {}, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(renderWith(QString::fromUtf8(c.source), c.trueNames), QString::fromUtf8(c.expected))
            << c.source;
}

// The value is neither escaped, trimmed nor parsed again. Its outer spaces, the <b>& and the {{x}}
// all arrive unchanged between the brackets.
TEST(MustacheRender, VariableTextIsAppendedAsItComes)
{
    const auto parsed = Mustache::parse(QStringLiteral("[{{v}}]"));
    ASSERT_TRUE(parsed);
    const QString out = Mustache::render(
        *parsed, [](const QString &) { return QStringLiteral(" <b>&{{x}} "); },
        [](const QString &) { return true; });
    EXPECT_EQ(out, QStringLiteral("[ <b>&{{x}} ]"));
}

// White space around the tag and around the name is dropped. Letters beyond ASCII, digits,
// underscores and dots are accepted, while a dash, an inner space, an empty name or any text
// beside the tag gives nothing.
TEST(MustacheBarePath, AcceptsOnlyOneVariableOfPathCharacters)
{
    struct Case
    {
        std::optional<QString> source;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        { std::nullopt, std::nullopt },
        { QStringLiteral("{{}}"), std::nullopt },
        { QStringLiteral("{{ }}"), std::nullopt },
        { QStringLiteral("  {{x}}\t"), QStringLiteral("x") },
        { QStringLiteral("{{ board.total }}"), QStringLiteral("board.total") },
        { QStringLiteral("{{ prix_été2 }}"), QStringLiteral("prix_été2") },
        { QStringLiteral("{{ x y }}"), std::nullopt },
        { QStringLiteral("{{#a}}"), std::nullopt },
        { QStringLiteral("{{a}} {{b}}"), std::nullopt },
        { QStringLiteral("{{a-b}}"), std::nullopt },
        { QStringLiteral("x{{a}}"), std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Mustache::barePath(c.source), c.expected)
            << c.source.value_or(QStringLiteral("<none>")).toStdString();
}

// The cache is process-wide, so these tests fill it with texts of their own and check how it
// empties rather than assuming it starts empty.
TEST(MustacheCache, ServesGoodAndMalformedParsesAgain)
{
    const auto good = Mustache::tokens(QStringLiteral("cached {{good}}"));
    ASSERT_TRUE(good);
    // Compares addresses, because equal contents would not show that the second call reused the
    // first parse.
    EXPECT_EQ(Mustache::tokens(QStringLiteral("cached {{good}}")).get(), good.get());

    const QString broken = QStringLiteral("cached {{#broken}}");
    EXPECT_FALSE(Mustache::tokens(broken));
    // Taken after the first failure, so an equal size below shows that repeating the text adds no
    // entry.
    const std::size_t size = Mustache::parseCacheSize();
    EXPECT_FALSE(Mustache::tokens(broken));
    EXPECT_EQ(Mustache::parseCacheSize(), size);
}

// The size is checked before a new entry goes in: an insertion that finds 2001 entries empties the
// cache and then adds its own, leaving 1.
TEST(MustacheCache, EmptiesWhenAnInsertionFindsMoreThan2000Entries)
{
    // Fill until an insertion empties the cache, then to exactly 2001 entries.
    int n = 0;
    std::size_t before = Mustache::parseCacheSize();
    while (true) {
        Mustache::tokens(QStringLiteral("fill %1 {{x}}").arg(n++));
        const std::size_t now = Mustache::parseCacheSize();
        // The size can only fall by an emptying, so a drop marks a known state whatever earlier
        // tests left behind.
        if (now < before)
            break;
        before = now;
    }
    ASSERT_EQ(Mustache::parseCacheSize(), 1u);
    // Kept across the next emptying for the check at the end.
    const auto held = Mustache::tokens(QStringLiteral("held {{x}}"));
    // Reaching limit + 1 is possible because an insertion that finds exactly 2000 entries does not
    // empty.
    while (Mustache::parseCacheSize() < Mustache::parseCacheLimit + 1)
        Mustache::tokens(QStringLiteral("fill %1 {{x}}").arg(n++));
    EXPECT_EQ(Mustache::parseCacheSize(), 2001u);

    // A hit does not insert, so it does not empty.
    Mustache::tokens(QStringLiteral("fill %1 {{x}}").arg(n - 1));
    // The text asked for was the last one inserted; it is n - 1 because the loop had already
    // advanced n.
    EXPECT_EQ(Mustache::parseCacheSize(), 2001u);

    Mustache::tokens(QStringLiteral("the next new template"));
    EXPECT_EQ(Mustache::parseCacheSize(), 1u);

    // A parse handed out before the emptying is still whole.
    ASSERT_TRUE(held);
    ASSERT_EQ(held->size(), 2u);
    EXPECT_EQ(held->at(1), variable("x"));
}

// Even rounds use the same 750 texts in all threads, and odd rounds add 750 per thread, so 6750
// different texts pass through and the cache must empty while other threads use it.
TEST(MustacheCache, StaysBoundedAndConsistentUnderConcurrentUse)
{
    constexpr int threads = 8;
    constexpr int perThread = 1500;
    std::atomic<int> wrong { 0 };
    std::atomic<std::size_t> largest { 0 };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The thread number is copied because the loop changes it; the counters are shared by
        // reference and outlive the joined threads.
        workers.emplace_back([t, &wrong, &largest] {
            for (int i = 0; i < perThread; ++i) {
                // Half the texts are shared between threads, half are each thread's own.
                const QString name = QStringLiteral("v%1").arg(i % 2 ? t : -1);
                const QString source = QStringLiteral("%1 {{%2}} {{#s}}x{{/s}}").arg(i).arg(name);
                const auto parsed = Mustache::tokens(source);
                // With i = 3 and t = 2 the text is "3 {{v2}} {{#s}}x{{/s}}": text, variable v2, a
                // space and a section, hence four tokens.
                if (!parsed || parsed->size() != 4 || parsed->at(1) != variable(name.toUtf8().constData()))
                    ++wrong;
                const std::size_t size = Mustache::parseCacheSize();
                std::size_t seen = largest.load();
                // Raises the maximum without a lock. A failed exchange reloads seen, so the loop
                // ends once another thread has stored a size at least as large.
                while (size > seen && !largest.compare_exchange_weak(seen, size)) { }
            }
        });
    }
    // Joining comes before the counters are read, so the results of all threads are in.
    for (auto &worker : workers)
        worker.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(largest.load(), Mustache::parseCacheLimit + 1);
}
