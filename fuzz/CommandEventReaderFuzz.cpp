#include "FuzzSupport.h"
#include "protocol/CommandEventReader.h"

#include <QHashFunctions>
#include <random>

using namespace vorn;

namespace {

// The line grammar in its plainest form, which reads the whole data again after every event and
// data line: what the reader delivers must not differ from it.
class PlainReader
{
public:
    std::deque<CommandEnvelope> read(QByteArrayView body)
    {
        std::deque<CommandEnvelope> commands;
        const auto onLine = [&](const QString &line) { readLine(line, commands); };
        m_lines.feed(body, onLine);
        m_lines.finish(onLine);
        return commands;
    }

private:
    void readLine(QStringView line, std::deque<CommandEnvelope> &commands)
    {
        // The rest of an event dropped for its size is skipped up to its empty line.
        if (m_skipping) {
            m_skipping = !line.isEmpty();
            return;
        }
        if (line.startsWith(u"event:")) {
            m_eventName = line.sliced(6).trimmed().toString();
        } else if (line.startsWith(u"data:")) {
            m_data += line.sliced(5).trimmed().toUtf8();
            if (m_data.size() > CommandEventReader::maxEventDataBytes) {
                clear();
                m_skipping = true;
                return;
            }
        }
        if (m_eventName == u"command" && !m_data.isEmpty()) {
            if (auto envelope = CommandEnvelope::parse(m_data)) {
                commands.push_back(std::move(envelope).value());
                clear();
            }
        }
        if (line.isEmpty())
            clear();
    }

    void clear()
    {
        m_eventName.clear();
        m_data.clear();
    }

    LineSplitter m_lines { CommandEventReader::maxEventDataBytes + 1024 };
    QString m_eventName;
    QByteArray m_data;
    bool m_skipping = false;
};

constexpr qsizetype plainGrammarBytes = 8 * 1024;

} // namespace

// A body fed whole, fed in random chunks and read by the plain grammar yields the same commands.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView body = fuzz::bytes(data, size);

    CommandEventReader whole;
    std::deque<CommandEnvelope> wholeCommands;
    whole.feed(body, wholeCommands);
    whole.finish(wholeCommands);

    CommandEventReader chunked;
    std::deque<CommandEnvelope> chunkedCommands;
    std::minstd_rand chunkSizes(quint32(qHash(body)));
    for (qsizetype offset = 0; offset < body.size();) {
        const qsizetype length = std::min(qsizetype(chunkSizes() % 17), body.size() - offset);
        chunked.feed(body.sliced(offset, length), chunkedCommands);
        offset += length;
    }
    chunked.finish(chunkedCommands);

    fuzz::require(chunkedCommands == wholeCommands, "chunks yield what the whole body yields");
    // The plain grammar takes time quadratic in the body: large seeds are there to time the reader.
    if (body.size() <= plainGrammarBytes)
        fuzz::require(PlainReader().read(body) == wholeCommands, "the reader follows the plain grammar");
    return 0;
}
