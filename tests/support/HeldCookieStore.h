#pragma once

#include "player/OneShot.h"
#include "protocol/DeviceCookieStore.h"

#include <QList>
#include <utility>

namespace vorn::test {

// Passes every call to another store, in the order made. While held, calls wait in that order, as
// behind a keychain whose unlock prompt is open, and go on once it is let go.
class HeldCookieStore final : public DeviceCookieStore
{
public:
    explicit HeldCookieStore(DeviceCookieStore &inner)
        : m_inner(inner)
    {
    }
    // Calls still waiting go on, so that no one waits for ever.
    ~HeldCookieStore() override { release(); }

    void hold() { m_held = true; }
    // The calls that waited go on in order, each before any call made after it.
    void release()
    {
        m_held = false;
        while (!m_waiting.isEmpty())
            m_waiting.takeFirst().resume(true);
    }
    // Calls waiting to go on.
    qsizetype waiting() const { return m_waiting.size(); }

    QCoro::Task<std::optional<QString>> load(QString account) override
    {
        co_await turn();
        co_return co_await m_inner.load(std::move(account));
    }
    QCoro::Task<void> save(QString account, QString cookie) override
    {
        co_await turn();
        co_await m_inner.save(std::move(account), std::move(cookie));
    }
    QCoro::Task<void> remove(QString account) override
    {
        co_await turn();
        co_await m_inner.remove(std::move(account));
    }

private:
    QCoro::Task<void> turn()
    {
        if (!m_held && m_waiting.isEmpty())
            co_return;
        OneShot<bool> go;
        m_waiting.append(go);
        co_await go;
    }

    DeviceCookieStore &m_inner;
    bool m_held = false;
    QList<OneShot<bool>> m_waiting;
};

} // namespace vorn::test
