#include "FuzzSupport.h"
#include "renderer/text/InlineMarkdown.h"

using namespace vorn;

// The input is read as UTF-16, so that lone surrogates come too. The spans lie in the text, in
// order, without overlapping.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | data[i + 1] << 8));
    const AttributedText read = inlineMarkdown(text);
    int end = 0;
    for (const TextSpan &span : read.spans) {
        fuzz::require(span.start >= end && span.length > 0, "spans in order, not empty");
        end = span.start + span.length;
    }
    fuzz::require(end <= read.text.size(), "spans within the text");
    return 0;
}
