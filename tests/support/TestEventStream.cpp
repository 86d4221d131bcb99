#include "TestEventStream.h"

#include <QTest>

namespace vorn {

void TestEventStream::send(const QByteArray &bytes)
{
    const std::lock_guard lock(m_mutex);
    m_pending.push_back(bytes);
    m_changed.notify_all();
}

void TestEventStream::finish()
{
    const std::lock_guard lock(m_mutex);
    m_end = End::Finished;
    m_changed.notify_all();
}

void TestEventStream::drop()
{
    const std::lock_guard lock(m_mutex);
    m_end = End::Dropped;
    m_changed.notify_all();
}

bool TestEventStream::waitUntilOpened(std::chrono::milliseconds timeout) const
{
    return QTest::qWaitFor([this] { return isOpened(); }, int(timeout.count()));
}

bool TestEventStream::waitUntilClosedByClient(std::chrono::milliseconds timeout) const
{
    return QTest::qWaitFor([this] { return isClosedByClient(); }, int(timeout.count()));
}

bool TestEventStream::isOpened() const
{
    const std::lock_guard lock(m_mutex);
    return m_opened;
}

bool TestEventStream::isClosedByClient() const
{
    const std::lock_guard lock(m_mutex);
    return m_clientClosed;
}

void TestEventStream::markOpened()
{
    const std::lock_guard lock(m_mutex);
    m_opened = true;
}

void TestEventStream::markClosedByClient()
{
    const std::lock_guard lock(m_mutex);
    m_clientClosed = true;
}

void TestEventStream::stopServing()
{
    const std::lock_guard lock(m_mutex);
    m_serverStopping = true;
    m_changed.notify_all();
}

} // namespace vorn
