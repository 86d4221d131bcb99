/*
 * Cuts chunks into lines at their breaks, gathering the bytes of an unfinished line in a buffer
 * that lasts between feed() calls. Call finish() once after the last chunk to hand on what
 * remains.
 */
#include "protocol/LineSplitter.h"

#include <algorithm>

namespace vorn {

LineSplitter::LineSplitter(qsizetype maxLineBytes)
    : m_maxLineBytes(maxLineBytes)
{
}

void LineSplitter::feed(QByteArrayView chunk, const LineHandler &onLine)
{
    qsizetype start = 0;
    // An empty chunk must leave the flag set, since the line feed may still follow.
    if (m_afterCarriageReturn && !chunk.isEmpty()) {
        m_afterCarriageReturn = false;
        if (chunk.front() == '\n')
            start = 1; // the second half of a CRLF that the previous chunk began
    }
    for (qsizetype i = start; i < chunk.size(); ++i) {
        const char byte = chunk[i];
        if (byte != '\n' && byte != '\r')
            continue;
        append(chunk.sliced(start, i - start));
        emitLine(onLine);
        if (byte == '\r') {
            if (i + 1 == chunk.size())
                m_afterCarriageReturn = true;
            else if (chunk[i + 1] == '\n')
                ++i;
        }
        start = i + 1;
    }
    append(chunk.sliced(start));
}

void LineSplitter::finish(const LineHandler &onLine)
{
    if (!m_partial.isEmpty())
        emitLine(onLine);
    m_afterCarriageReturn = false;
}

void LineSplitter::append(QByteArrayView bytes)
{
    // With a limit of 10 and 8 bytes held, a 5-byte piece keeps 2 and counts 3 as cut.
    const qsizetype kept = std::clamp(m_maxLineBytes - m_partial.size(), qsizetype(0), bytes.size());
    m_partial.append(bytes.first(kept));
    m_cutBytes += bytes.size() - kept;
}

void LineSplitter::emitLine(const LineHandler &onLine)
{
    const QString line = QString::fromUtf8(m_partial);
    m_partial.clear();
    onLine(line);
    // Reset after the handler, which may read cutBytes().
    m_cutBytes = 0;
}

} // namespace vorn
