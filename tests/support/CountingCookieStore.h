#pragma once

#include "protocol/DeviceCookieStore.h"

namespace vorn::test {

// Passes every call to another store and counts the loads and saves, for tests of when a
// keychain is read or written.
class CountingCookieStore final : public DeviceCookieStore
{
public:
    explicit CountingCookieStore(DeviceCookieStore &inner)
        : m_inner(inner)
    {
    }

    QCoro::Task<std::optional<QString>> load(QString account) override
    {
        ++loads;
        return m_inner.load(std::move(account));
    }
    QCoro::Task<void> save(QString account, QString cookie) override
    {
        ++saves;
        return m_inner.save(std::move(account), std::move(cookie));
    }
    QCoro::Task<void> remove(QString account) override { return m_inner.remove(std::move(account)); }

    int loads = 0;
    int saves = 0;

private:
    DeviceCookieStore &m_inner;
};

} // namespace vorn::test
