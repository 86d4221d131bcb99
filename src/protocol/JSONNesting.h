#pragma once

#include <QByteArrayView>

namespace vorn {

// Follows the nesting of JSON text that arrives in pieces, looking at each byte once, to tell
// when the text so far may be one whole object or array: a bracket at the top level has just
// closed, with nothing but white space after it. Only then can a full parse of the text succeed;
// the nesting alone does not make it valid JSON. Once anything but white space follows the
// closed value, or a bracket closes that never opened, no text that goes on from here can be one
// whole value, and the nesting stops looking.
class JSONNesting
{
public:
    void append(QByteArrayView bytes);
    void clear() { *this = JSONNesting(); }

    // Whether the text so far ends with a closed top-level object or array.
    bool mayBeWhole() const { return m_closed && !m_spoiled; }

private:
    qsizetype m_depth = 0;
    bool m_inString = false;
    bool m_escaped = false;
    bool m_closed = false;
    bool m_spoiled = false;
};

} // namespace vorn
