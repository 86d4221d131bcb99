#include "protocol/SecretServiceCookieStore.h"

#include "KeychainItems.h"
#include "protocol/MemoryCookieStore.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

const QString ourService = QString::fromLatin1(SecretServiceCookieStore::serviceName);

// What every store must do, run against the keychain store and the in-memory one.
template <typename Store> class DeviceCookieStoreContractTest : public testing::Test
{
protected:
    // Each test has its own account keys, since the keyring outlives a single test.
    QString account(const char *suffix) const
    {
        return QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()) + u'/'
            + QString::fromLatin1(suffix);
    }
    Store store;
};

using Stores = testing::Types<SecretServiceCookieStore, MemoryCookieStore>;
TYPED_TEST_SUITE(DeviceCookieStoreContractTest, Stores);

TYPED_TEST(DeviceCookieStoreContractTest, LoadsWhatWasSavedLastPerAccount)
{
    const QString host = this->account("127.0.0.1/zc002");
    const QString other = this->account("127.0.0.1/firetv");
    EXPECT_EQ(this->store.load(host), std::nullopt);

    this->store.save(host, QStringLiteral("first"));
    this->store.save(host, QStringLiteral("s\u00e9cond=\u2713"));
    this->store.save(other, QString());
    EXPECT_EQ(this->store.load(host), QStringLiteral("s\u00e9cond=\u2713"));
    EXPECT_EQ(this->store.load(other), QString()); // empty, but stored
    EXPECT_TRUE(this->store.load(other).has_value());

    this->store.remove(host);
    EXPECT_EQ(this->store.load(host), std::nullopt);
    EXPECT_EQ(this->store.load(other), QString());
    this->store.remove(host); // nothing left to remove
    EXPECT_EQ(this->store.load(host), std::nullopt);
}

class SecretServiceCookieStoreTest : public DeviceCookieStoreContractTest<SecretServiceCookieStore>
{
};

TEST_F(SecretServiceCookieStoreTest, KeepsOneItemPerAccountWithTheCookieAsUtf8)
{
    const QString key = account("local/pi");
    store.save(key, QStringLiteral("one"));
    store.save(key, QStringLiteral("tw\u00f6"));
    EXPECT_EQ(KeychainItems::count(ourService, key), 1);
    EXPECT_EQ(KeychainItems::read(ourService, key), QByteArray("tw\xc3\xb6"));
    EXPECT_FALSE(store.usesMemory());
    EXPECT_EQ(store.takeNotice(), std::nullopt);

    // A second store (a later launch) finds it.
    EXPECT_EQ(SecretServiceCookieStore().load(key), QStringLiteral("tw\u00f6"));
}

TEST_F(SecretServiceCookieStoreTest, LeavesItemsOfOtherServicesAlone)
{
    const QString key = account("local/zc002");
    const QString otherService = QStringLiteral("com.example.other");
    KeychainItems::store(otherService, key, "theirs");

    EXPECT_EQ(store.load(key), std::nullopt);
    store.save(key, QStringLiteral("ours"));
    EXPECT_EQ(store.load(key), QStringLiteral("ours"));
    store.remove(key);
    EXPECT_EQ(KeychainItems::read(otherService, key), QByteArray("theirs"));
    EXPECT_EQ(KeychainItems::count(ourService, key), 0);
    KeychainItems::clear(otherService, key);
}

TEST_F(SecretServiceCookieStoreTest, DataThatIsNotUtf8ReadsAsNoneAndASaveReplacesIt)
{
    const QString key = account("local/appletv");
    for (const QByteArray &bad :
        { QByteArray("\xff\xfe"), QByteArray("ab\xc3"), QByteArray("\xed\xa0\x80") }) {
        KeychainItems::clear(ourService, key);
        KeychainItems::store(ourService, key, bad);
        EXPECT_EQ(store.load(key), std::nullopt) << bad.toHex().constData();
    }
    store.save(key, QStringLiteral("fresh"));
    EXPECT_EQ(store.load(key), QStringLiteral("fresh"));
    EXPECT_EQ(KeychainItems::count(ourService, key), 1);
}

// Runs in a child process whose session bus address leads nowhere, so that no Secret Service
// can be reached; exits 0 when the store behaved.
[[noreturn]] void useStoreWithoutSecretService()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vorn-no-bus");
    SecretServiceCookieStore store;
    const QString key = QStringLiteral("local/zc002");
    bool behaved = store.load(key) == std::nullopt && store.usesMemory();
    store.save(key, QStringLiteral("kept"));
    behaved = behaved && store.load(key) == QStringLiteral("kept");
    behaved = behaved && store.takeNotice().has_value() && !store.takeNotice().has_value();
    store.remove(key);
    behaved = behaved && store.load(key) == std::nullopt;
    std::exit(behaved ? 0 : 1);
}

TEST(SecretServiceCookieStoreFallbackTest, KeepsCookiesInMemoryWhenNoSecretServiceAnswers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(useStoreWithoutSecretService(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vorn
