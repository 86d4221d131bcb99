/*
 * Runs a state machine over the bytes and keeps its state in the members, so a string, an escape
 * or a nesting level may span several append calls. Brackets inside strings don't count; braces
 * and square brackets share one depth, and matching them is left to the parse.
 */
#include "protocol/JSONNesting.h"

namespace vorn {

namespace {

bool isJSONSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

void JSONNesting::append(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (m_spoiled)
            return;
        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == '"')
                m_inString = false;
        } else if (m_closed) {
            m_spoiled = !isJSONSpace(c);
        } else if (c == '"') {
            m_inString = true;
        } else if (c == '{' || c == '[') {
            ++m_depth;
        } else if (c == '}' || c == ']') {
            if (m_depth == 0)
                m_spoiled = true;
            else
                m_closed = --m_depth == 0;
        }
    }
}

} // namespace vorn
