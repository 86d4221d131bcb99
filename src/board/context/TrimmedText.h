#pragma once

#include <QString>

namespace vorn {

// The text without spaces and tabs at either end; line breaks stay, since a rendered template
// keeps the lines it was written with.
inline QString trimmedSpacesAndTabs(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

} // namespace vorn
