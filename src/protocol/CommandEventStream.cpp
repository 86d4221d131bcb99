#include "protocol/CommandEventStream.h"

#include "protocol/ReplyFailure.h"
#include "protocol/SleepAwaiter.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace vorn {

CommandEventStream::CommandEventStream(QNetworkReply *reply, QNetworkAccessManager *manager)
    : m_reply(reply)
    , m_manager(manager)
{
    QObject::connect(m_reply, &QNetworkReply::readyRead, &m_context, [this] { readAvailable(); });
    QObject::connect(m_reply, &QNetworkReply::finished, &m_context, [this] { readFinished(); });
    if (m_reply->isFinished())
        readFinished();
    else
        readAvailable();
}

CommandEventStream::~CommandEventStream()
{
    *m_alive = false;
    wakeConsumer();
    stop();
    releaseNetwork();
}

QCoro::Task<std::optional<CommandEventReader::Item>> CommandEventStream::next(CancellationToken cancel)
{
    const std::shared_ptr<bool> alive = m_alive;
    while (m_items.empty() && m_state == State::Open) {
        SleepAwaiter consumer(cancel);
        m_consumer = &consumer;
        const bool woken = co_await consumer.wait();
        if (!*alive)
            co_return std::nullopt;
        m_consumer = nullptr;
        if (!woken) { // cancelled
            stop();
            co_return std::nullopt;
        }
    }
    if (m_items.empty())
        co_return std::nullopt;
    CommandEventReader::Item item = std::move(m_items.front());
    m_items.pop_front();
    co_return item;
}

void CommandEventStream::stop()
{
    if (m_state == State::Open) {
        // Aborting finishes the reply at once, and readFinished() records the failure.
        m_stopping = true;
        QObject::disconnect(m_reply, &QNetworkReply::readyRead, &m_context, nullptr);
        m_reply->abort();
        if (m_state == State::Open) { // in case the reply did not report its end
            m_state = State::Failed;
            m_error = replyFailure(*m_reply, true);
        }
    }
    m_items.clear();
}

void CommandEventStream::readAvailable()
{
    const std::size_t before = m_items.size();
    m_reader.feed(takeBody(), m_items);
    if (m_items.size() > before)
        wakeConsumer();
}

QByteArray CommandEventStream::takeBody()
{
    // A reply that failed is closed and has nothing more to read.
    return m_reply->isOpen() ? m_reply->readAll() : QByteArray();
}

void CommandEventStream::readFinished()
{
    if (m_state != State::Open)
        return;
    if (m_reply->error() == QNetworkReply::NoError) {
        m_reader.feed(takeBody(), m_items);
        m_reader.finish(m_items);
        m_state = State::Ended;
    } else {
        // What arrived before the failure still counts, but not a last line cut off by it.
        m_reader.feed(takeBody(), m_items);
        m_reader.breakOff(m_items);
        m_state = State::Failed;
        m_error = replyFailure(*m_reply, m_stopping);
    }
    QObject::disconnect(m_reply, nullptr, &m_context, nullptr);
    wakeConsumer();
}

// The consumer runs from the event loop, never inside the reply's signals, since it may drop the
// stream as soon as it runs.
void CommandEventStream::wakeConsumer()
{
    if (!m_consumer)
        return;
    SleepAwaiter *consumer = std::exchange(m_consumer, nullptr);
    QMetaObject::invokeMethod(
        consumer->context(), [consumer] { consumer->wake(); }, Qt::QueuedConnection);
}

void CommandEventStream::releaseNetwork()
{
    m_reply->deleteLater();
    if (m_manager)
        m_manager->deleteLater();
}

} // namespace vorn
