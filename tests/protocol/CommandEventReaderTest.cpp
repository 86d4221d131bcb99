#include "protocol/CommandEventReader.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace vorn {
namespace {

QString envelope(const QString &id)
{
    return QStringLiteral(R"({"v":1,"type":"command","id":"%1","module":"chime","action":"play","args":{}})")
        .arg(id);
}

QString ids(const std::deque<CommandEnvelope> &commands)
{
    QStringList list;
    for (const CommandEnvelope &command : commands)
        list.append(command.id);
    return list.join(u',');
}

// The ids of the commands, and "dropped" with the size of each dropped event, in order.
QString ids(const std::deque<CommandEventReader::Item> &items)
{
    QStringList list;
    for (const CommandEventReader::Item &item : items)
        list.append(item.ok() ? item->id : QStringLiteral("dropped %1").arg(item.error().bytes));
    return list.join(u',');
}

// Each line with the ids of the commands it completes.
struct LineCase
{
    const char *name;
    std::vector<std::pair<QString, QString>> lines;
};

TEST(CommandEventReaderTest, LineGrammar)
{
    const QString a = envelope(QStringLiteral("a"));
    const QString b = envelope(QStringLiteral("b"));
    const QString aHead = a.first(30);
    const QString aTail = a.sliced(30);
    const std::vector<LineCase> cases = {
        { "delivered at the data line; the empty line adds nothing",
            { { QStringLiteral("event: command"), {} }, { u"data: " + a, QStringLiteral("a") },
                { QString(), {} } } },
        { "data before the event line: delivered at the event line",
            { { u"data: " + a, {} }, { QStringLiteral("event: command"), QStringLiteral("a") } } },
        { "no blank after the colons, white space trimmed",
            { { QStringLiteral("event:command \t"), {} },
                { u"data:\t " + a + u"  ", QStringLiteral("a") } } },
        { "the field name is case-sensitive and must start the line",
            { { QStringLiteral("Event: command"), {} }, { u"data: " + a, {} },
                { QStringLiteral(" event: command"), {} },
                { QStringLiteral("event: command"), QStringLiteral("a") } } },
        { "an envelope split over two data lines, joined without a break",
            { { QStringLiteral("event: command"), {} }, { u"data: " + aHead, {} },
                { u"data: " + aTail, QStringLiteral("a") } } },
        { "a second whole envelope waits for the next event line",
            { { QStringLiteral("event: command"), {} }, { u"data: " + a, QStringLiteral("a") },
                { u"data: " + b, {} }, { QStringLiteral("event: command"), QStringLiteral("b") } } },
        { "and is lost when an empty line comes first",
            { { QStringLiteral("event: command"), {} }, { u"data: " + a, QStringLiteral("a") },
                { u"data: " + b, {} }, { QString(), {} }, { QStringLiteral("event: command"), {} } } },
        { "a foreign event's data is never read, and an empty line clears it",
            { { QStringLiteral("event: ping"), {} }, { QStringLiteral("data: {}"), {} },
                { u"data: " + a, {} }, { QString(), {} }, { QStringLiteral("event: command"), {} },
                { u"data: " + b, QStringLiteral("b") } } },
        { "\"{}\" is no envelope: nothing, and the stream goes on after an empty line",
            { { QStringLiteral("event: command"), {} }, { QStringLiteral("data: {}"), {} }, { QString(), {} },
                { QStringLiteral("event: command"), {} }, { u"data: " + a, QStringLiteral("a") } } },
        { "comments, ids and retries change nothing",
            { { QStringLiteral("event: command"), {} }, { QStringLiteral(": keep-alive"), {} },
                { QStringLiteral("id: 7"), {} }, { u"data: " + aHead, {} },
                { QStringLiteral("retry: 10"), {} }, { QStringLiteral(":"), {} },
                { u"data: " + aTail, QStringLiteral("a") } } },
        { "an event line replaces the name but keeps the data",
            { { u"data: " + a, {} }, { QStringLiteral("event: other"), {} },
                { QStringLiteral("event: command"), QStringLiteral("a") } } },
    };
    for (const LineCase &test : cases) {
        SCOPED_TRACE(test.name);
        CommandEventReader reader;
        for (const auto &[line, expected] : test.lines) {
            std::deque<CommandEventReader::Item> commands;
            reader.readLine(line, commands);
            EXPECT_EQ(ids(commands), expected) << qPrintable(line.left(40));
        }
    }
}

TEST(CommandEventReaderTest, EventDataIsCappedAtOneMebibyteAndADroppedEventIsReportedOnce)
{
    CommandEventReader reader;
    std::deque<CommandEventReader::Item> items;
    // Just under the cap: still delivered.
    const QString pad(CommandEventReader::maxEventDataBytes - 200, u'x');
    const QString big = QStringLiteral(
        R"({"v":1,"type":"command","id":"big","module":"m","action":"a","args":{"pad":"%1"}})")
                            .arg(pad);
    reader.readLine(QStringLiteral("event: command"), items);
    reader.readLine(QString(u"data: " + big), items);
    EXPECT_EQ(ids(items), QStringLiteral("big"));

    // Past the cap: the rest of the event, up to the empty line that ends it, is skipped, an
    // envelope and an event line in it included. The drop is reported once, at that empty line,
    // with the size of all the event's data.
    items.clear();
    const QString head = QStringLiteral(R"({"v":1,"type":"command","id":"lost","args":{"pad":")");
    const QString after = envelope(QStringLiteral("after"));
    const std::vector<std::pair<QString, QString>> lines = {
        { QStringLiteral("event: command"), {} },
        { u"data: " + head, {} },
        { u"data: " + pad, {} },
        { u"data: " + pad, {} }, // past the cap
        { u"data: " + pad + u"  ", {} },
        { QStringLiteral(": keep-alive"), {} },
        { QStringLiteral("event: command"), {} },
        { u"data:" + after, {} },
        { QString(), QStringLiteral("dropped %1").arg(head.size() + 3 * pad.size() + after.size()) },
        { u"data: " + after, {} },
        { QStringLiteral("event: command"), QStringLiteral("after") },
    };
    for (const auto &[line, expected] : lines) {
        reader.readLine(line, items);
        EXPECT_EQ(ids(items), expected) << qPrintable(line.left(40));
        items.clear();
    }
}

// However many lines a dropped event spreads over, and however the body is cut into chunks, it is
// reported once with its whole size, when the empty line ends it or else when the body ends or
// breaks off.
TEST(CommandEventReaderTest, AnEventSpreadOverManyDataLinesIsDroppedOnceWithItsWholeSize)
{
    const QByteArray line = "data: " + QByteArray(64 * 1024, 'x') + "\n";
    QByteArray event = "event: command\n";
    for (int i = 0; i < 40; ++i) // 2.5 MiB
        event += line;
    const QString dropped = QStringLiteral("dropped %1").arg(40 * 64 * 1024);
    const QByteArray next = "event: command\ndata: " + envelope(QStringLiteral("a")).toUtf8() + "\n";

    for (const qsizetype chunkSize : { qsizetype(1000), qsizetype(100000), event.size() }) {
        SCOPED_TRACE(chunkSize);
        const auto feedInChunks = [chunkSize](CommandEventReader &reader, const QByteArray &body,
                                      std::deque<CommandEventReader::Item> &items) {
            for (qsizetype at = 0; at < body.size(); at += chunkSize)
                reader.feed(QByteArrayView(body).sliced(at, std::min(chunkSize, body.size() - at)), items);
        };

        CommandEventReader reader;
        std::deque<CommandEventReader::Item> items;
        feedInChunks(reader, event, items);
        EXPECT_EQ(ids(items), QString());
        feedInChunks(reader, "\n" + next, items);
        EXPECT_EQ(ids(items), dropped + QStringLiteral(",a"));

        CommandEventReader ended;
        items.clear();
        feedInChunks(ended, event, items);
        ended.finish(items);
        EXPECT_EQ(ids(items), dropped);

        // A line cut off by the break is not read.
        CommandEventReader broken;
        items.clear();
        feedInChunks(broken, event + "data: xxx", items);
        broken.breakOff(items);
        EXPECT_EQ(ids(items), dropped);
    }
}

// A body as chunks, with the ids it yields once it has ended.
struct ChunkCase
{
    const char *name;
    std::vector<QByteArray> chunks;
    QString expected;
};

TEST(CommandEventReaderTest, SplitsLinesAcrossChunks)
{
    const QByteArray a = envelope(QStringLiteral("a")).toUtf8();
    const QByteArray b = envelope(QStringLiteral("b")).toUtf8();
    const QByteArray accented = envelope(QStringLiteral("\u00e9\u2713")).toUtf8();
    const qsizetype insideCheckMark = accented.indexOf("\xe2\x9c\x93") + 1;
    const std::vector<ChunkCase> cases = {
        { "line feeds", { "event: command\ndata: " + a + "\n\n" }, QStringLiteral("a") },
        { "carriage returns alone",
            { "event: command\rdata: " + a + "\r\revent: command\rdata: " + b + "\r" },
            QStringLiteral("a,b") },
        // An extra empty line between CR and LF would clear the half-read envelope.
        { "CRLF split between the two bytes",
            { "event: command\r", "\ndata: " + a.first(20) + "\r", "\ndata: " + a.sliced(20) + "\r\n" },
            QStringLiteral("a") },
        { "a chunk ending inside a UTF-8 sequence",
            { "event: command\ndata: " + accented.first(insideCheckMark),
                accented.sliced(insideCheckMark) + "\n" },
            QStringLiteral("\u00e9\u2713") },
        { "a last line without a break", { "event: command\ndata: " + a }, QStringLiteral("a") },
        { "an empty line from LF LF clears a failed event",
            { "event: command\ndata: {}\n\nevent: command\ndata: " + b + "\n" }, QStringLiteral("b") },
        { "CR CR LF is two breaks", { "event: command\ndata: {}\r\r\nevent: command\ndata: " + b + "\n" },
            QStringLiteral("b") },
    };
    for (const ChunkCase &test : cases) {
        SCOPED_TRACE(test.name);
        CommandEventReader reader;
        std::deque<CommandEnvelope> commands;
        for (const QByteArray &chunk : test.chunks)
            reader.feed(chunk, commands);
        reader.finish(commands);
        EXPECT_EQ(ids(commands), test.expected);

        // The same body one byte at a time.
        CommandEventReader byteByByte;
        std::deque<CommandEnvelope> fromBytes;
        for (const QByteArray &chunk : test.chunks) {
            for (qsizetype i = 0; i < chunk.size(); ++i)
                byteByByte.feed(chunk.sliced(i, 1), fromBytes);
        }
        byteByByte.finish(fromBytes);
        EXPECT_EQ(ids(fromBytes), test.expected);
    }
}

TEST(CommandEventReaderTest, ALineWithoutABreakWaitsForTheEndOfTheBody)
{
    CommandEventReader reader;
    std::deque<CommandEnvelope> commands;
    reader.feed(QByteArray("event: command\ndata: " + envelope(QStringLiteral("a")).toUtf8()), commands);
    EXPECT_TRUE(commands.empty());
    reader.finish(commands);
    EXPECT_EQ(ids(commands), QStringLiteral("a"));
}

// The line splitter keeps only the start of a line longer than any event may be; the dropped
// event is still reported with the whole line's size.
TEST(CommandEventReaderTest, AnEndlessLineIsCutAndItsEventDroppedWithItsWholeSize)
{
    CommandEventReader reader;
    std::deque<CommandEventReader::Item> items;
    reader.feed("event: command\ndata: {", items);
    const QByteArray junk(64 * 1024, 'x');
    for (int i = 0; i < 48; ++i) // 3 MiB without a break
        reader.feed(junk, items);
    EXPECT_TRUE(items.empty());
    reader.feed(QByteArray("\ndata: " + junk
                    + "\n\nevent: command\ndata: " + envelope(QStringLiteral("a")).toUtf8() + "\n"),
        items);
    EXPECT_EQ(ids(items), QStringLiteral("dropped %1,a").arg(1 + 49 * junk.size()));
}

} // namespace
} // namespace vorn
