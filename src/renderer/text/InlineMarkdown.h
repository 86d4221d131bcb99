#pragma once

#include "renderer/text/AttributedText.h"

namespace vorn {

// Reads inline Markdown: emphasis (* and _), strong emphasis, strikethrough (~ and ~~), code
// spans, links, autolinks and backslash escapes. Block syntax is not read: headings, list
// markers and quotes stay literal text, and every space and line break is kept as written.
AttributedText inlineMarkdown(const QString &text);

} // namespace vorn
