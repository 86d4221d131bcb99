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
    };
    for (const Case &c : cases) {
        const AttributedText result = inlineMarkdown(QString::fromUtf8(c.markdown));
        EXPECT_EQ(result.text, QString::fromUtf8(c.text)) << c.markdown;
        EXPECT_EQ(result.spans, c.spans) << c.markdown;
    }
}
