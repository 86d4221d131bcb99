#include "renderer/text/InlineMarkdown.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TextSpan span(int start, int length)
{
    TextSpan s;
    s.start = start;
    s.length = length;
    return s;
}

TextSpan strong(int start, int length)
{
    TextSpan s = span(start, length);
    s.strong = true;
    return s;
}

TextSpan emphasis(int start, int length)
{
    TextSpan s = span(start, length);
    s.emphasis = true;
    return s;
}

TextSpan code(int start, int length)
{
    TextSpan s = span(start, length);
    s.code = true;
    return s;
}

TextSpan strike(int start, int length)
{
    TextSpan s = span(start, length);
    s.strikethrough = true;
    return s;
}

TextSpan link(int start, int length, const char *address)
{
    TextSpan s = span(start, length);
    s.link = QString::fromUtf8(address);
    return s;
}

// Runs of one to `longest` backticks, a space after each.
QString backtickRuns(int longest)
{
    QString runs;
    for (int length = 1; length <= longest; ++length)
        runs += QString(length, QLatin1Char('`')) + QLatin1Char(' ');
    return runs;
}

} // namespace

TEST(InlineMarkdown, ReadsInlineSyntaxAndKeepsEverythingElseLiteral)
{
    struct Case
    {
        const char *markdown;
        const char *text;
        std::vector<TextSpan> spans;
    };
    const Case cases[] = {
        { "plain text", "plain text", {} },
        { "**bold** and *soft*", "bold and soft", { strong(0, 4), emphasis(9, 4) } },
        { "__bold__ _soft_", "bold soft", { strong(0, 4), emphasis(5, 4) } },
        { "***both***", "both", { [] {
             TextSpan s = strong(0, 4);
             s.emphasis = true;
             return s;
         }() } },
        { "a `co*de*` b", "a co*de* b", { code(2, 6) } },
        { "~~gone~~", "gone", { strike(0, 4) } },
        { "[site](https://example.com) after", "site after", { link(0, 4, "https://example.com") } },
        { "[**bold link**](https://x.y)", "bold link", { [] {
             TextSpan s = strong(0, 9);
             s.link = QStringLiteral("https://x.y");
             return s;
         }() } },
        { "<https://example.com/a>", "https://example.com/a", { link(0, 21, "https://example.com/a") } },
        { "\\*not emphasis\\*", "*not emphasis*", {} },
        // Block syntax stays as written.
        { "# Heading", "# Heading", {} },
        { "- one\n- two", "- one\n- two", {} },
        { "> quoted", "> quoted", {} },
        { "1. first", "1. first", {} },
        // White space and line breaks are kept exactly.
        { "one\n\ntwo  three\n", "one\n\ntwo  three\n", {} },
        { "  indented\tcode", "  indented\tcode", {} },
        // Unmatched or non-flanking delimiters are literal.
        { "2 * 3 * 4", "2 * 3 * 4", {} },
        { "snake_case_name", "snake_case_name", {} },
        { "**open", "**open", {} },
        { "[not a link] (x)", "[not a link] (x)", {} },
        { "`unclosed", "`unclosed", {} },
        // A run of backticks closes at the next run of its own length, past runs of other lengths
        // and after runs of its length left unclosed earlier.
        { "``x `y` ``z` ``", "x `y` z` ``", { code(0, 6) } },
        { "`a ``b ``c`` ``", "`a b c ", { code(3, 2), code(6, 1) } },
        // A run used up by one pair does not open another.
        { "*a* b*", "a b*", { emphasis(0, 1) } },
        { "**a** b*", "a b*", { strong(0, 1) } },
        // Nested and partly used runs.
        { "*a **b** c*", "a b c",
            { emphasis(0, 2),
                [] {
                    TextSpan s = strong(2, 1);
                    s.emphasis = true;
                    return s;
                }(),
                emphasis(3, 2) } },
        { "***a* b**", "a b",
            { [] {
                 TextSpan s = strong(0, 1);
                 s.emphasis = true;
                 return s;
             }(),
                strong(1, 2) } },
        // Emphasis does not reach out of a link; an unused bracket stays text.
        { "*[a*](u)", "*a*", { link(1, 2, "u") } },
        { "[x [a](u)", "[x a", { link(3, 1, "u") } },
    };
    for (const Case &c : cases) {
        const AttributedText result = inlineMarkdown(QString::fromUtf8(c.markdown));
        EXPECT_EQ(result.text, QString::fromUtf8(c.text)) << c.markdown;
        EXPECT_EQ(result.spans, c.spans) << c.markdown;
    }
}

TEST(InlineMarkdown, LongRunsOfSyntaxAreReadInOnePass)
{
    // Server texts can be long; each of these took quadratic time when every run was matched
    // against every earlier one, or when every run of backticks left unclosed looked for its
    // closing run to the end of the text.
    struct Case
    {
        QString markdown;
        int spans;
    };
    const Case cases[] = {
        { QStringLiteral("*a* ").repeated(30000), 30000 },
        { QStringLiteral("a* ").repeated(30000), 0 },
        { QStringLiteral("[").repeated(30000) + QStringLiteral("]").repeated(30000), 0 },
        { QStringLiteral("[a](b) ").repeated(20000), 20000 },
        { QStringLiteral("**a ").repeated(20000) + QStringLiteral("b**").repeated(20000), 1 },
        { backtickRuns(800), 0 },
        { backtickRuns(800) + QString(800, QLatin1Char('`')), 1 },
    };
    for (const Case &c : cases) {
        const AttributedText result = inlineMarkdown(c.markdown);
        EXPECT_EQ(int(result.spans.size()), c.spans) << c.markdown.left(12).toStdString();
    }
}

TEST(InlineMarkdown, ALoneSurrogateLeavesLinksReadableAndStaysInTheText)
{
    const QChar lone(0xD800);
    const AttributedText result
        = inlineMarkdown(lone + QStringLiteral("<ab:c> [d](e) <fg:") + lone + QStringLiteral(">"));
    EXPECT_EQ(result.text, lone + QStringLiteral("ab:c d fg:") + lone);
    TextSpan lastLink = span(8, 4);
    lastLink.link = QStringLiteral("fg:") + lone;
    EXPECT_EQ(result.spans, (std::vector<TextSpan> { link(1, 4, "ab:c"), link(6, 1, "e"), lastLink }));
}
