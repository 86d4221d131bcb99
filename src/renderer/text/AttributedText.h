#pragma once

#include <QString>
#include <vector>

namespace vorn {

// A span of styled characters inside an attributed text.
struct TextSpan
{
    int start = 0;
    int length = 0;
    bool strong = false;
    bool emphasis = false;
    bool code = false;
    bool strikethrough = false;
    QString link;

    friend bool operator==(const TextSpan &, const TextSpan &) = default;
};

// Text with styled spans; characters outside every span are plain.
struct AttributedText
{
    QString text;
    std::vector<TextSpan> spans;

    static AttributedText plain(QString text) { return { std::move(text), {} }; }

    friend bool operator==(const AttributedText &, const AttributedText &) = default;
};

// Characters [start, end) of a text.
struct TextRange
{
    int start = 0;
    int end = 0;
};

// The characters of each range with the parts of the spans that cover them; `ranges` ascend and
// do not overlap. Each span keeps its place among the spans of every part.
std::vector<AttributedText> splitText(const AttributedText &text, const std::vector<TextRange> &ranges);

} // namespace vorn
