#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace vorn {

// Turns a body that arrives in chunks into text lines: a line ends at a line feed, a carriage
// return or the pair of them, even when a chunk ends between the two; lines are handed on
// without their break, empty ones included, and read as UTF-8 (invalid sequences become U+FFFD)
// only once complete, so a chunk may also end inside a character.
class LineSplitter
{
public:
    using LineHandler = std::function<void(const QString &line)>;

    // Keeps at most this many bytes of one line and drops the rest of it up to its break, so that
    // a server that never sends a break cannot make the buffer grow without end.
    explicit LineSplitter(qsizetype maxLineBytes);

    void feed(QByteArrayView chunk, const LineHandler &onLine);
    // The body has ended: a last line without a break is handed on.
    void finish(const LineHandler &onLine);

    // While a line is handed on: how many of its bytes were dropped past the limit.
    qsizetype cutBytes() const { return m_cutBytes; }

private:
    void append(QByteArrayView bytes);
    void emitLine(const LineHandler &onLine);

    qsizetype m_maxLineBytes;
    QByteArray m_partial;
    qsizetype m_cutBytes = 0;
    bool m_afterCarriageReturn = false;
};

} // namespace vorn
