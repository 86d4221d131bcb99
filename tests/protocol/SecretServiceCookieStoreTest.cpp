#include "protocol/SecretServiceCookieStore.h"

#include "FakeClock.h"
#include "KeychainItems.h"
#include "TaskOutcome.h"
#include "TestScreenServer.h"
#include "protocol/MemoryCookieStore.h"
#include "protocol/ScreenClient.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

const QString ourService = QString::fromLatin1(SecretServiceCookieStore::serviceName);

// The store's calls, awaited.
std::optional<QString> load(DeviceCookieStore &store, const QString &account)
{
    return QCoro::waitFor(store.load(account));
}

void save(DeviceCookieStore &store, const QString &account, const QString &cookie)
{
    QCoro::waitFor(store.save(account, cookie));
}

void remove(DeviceCookieStore &store, const QString &account)
{
    QCoro::waitFor(store.remove(account));
}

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
    DeviceCookieStore &keychain = this->store;
    const QString host = this->account("127.0.0.1/zc002");
    const QString other = this->account("127.0.0.1/firetv");
    EXPECT_EQ(load(keychain, host), std::nullopt);

    save(keychain, host, QStringLiteral("first"));
    save(keychain, host, QStringLiteral("s\u00e9cond=\u2713"));
    save(keychain, other, QString());
    EXPECT_EQ(load(keychain, host), QStringLiteral("s\u00e9cond=\u2713"));
    EXPECT_EQ(load(keychain, other), QString()); // empty, but stored
    EXPECT_TRUE(load(keychain, other).has_value());

    remove(keychain, host);
    EXPECT_EQ(load(keychain, host), std::nullopt);
    EXPECT_EQ(load(keychain, other), QString());
    remove(keychain, host); // nothing left to remove
    EXPECT_EQ(load(keychain, host), std::nullopt);
}

TYPED_TEST(DeviceCookieStoreContractTest, CarriesOutCallsInTheOrderMadeAwaitedOrNot)
{
    DeviceCookieStore &keychain = this->store;
    const QString key = this->account("127.0.0.1/pi");
    QCoro::Task<void> first = keychain.save(key, QStringLiteral("one"));
    QCoro::Task<void> removal = keychain.remove(key);
    QCoro::Task<void> last = keychain.save(key, QStringLiteral("two"));
    EXPECT_EQ(load(keychain, key), QStringLiteral("two"));
    remove(keychain, key);
}

class SecretServiceCookieStoreTest : public DeviceCookieStoreContractTest<SecretServiceCookieStore>
{
};

TEST_F(SecretServiceCookieStoreTest, KeepsOneItemPerAccountWithTheCookieAsUtf8)
{
    const QString key = account("local/pi");
    save(store, key, QStringLiteral("one"));
    save(store, key, QStringLiteral("tw\u00f6"));
    EXPECT_EQ(KeychainItems::count(ourService, key), 1);
    EXPECT_EQ(KeychainItems::read(ourService, key), QByteArray("tw\xc3\xb6"));
    EXPECT_FALSE(store.usesMemory());
    EXPECT_EQ(store.takeNotice(), std::nullopt);

    // A second store (a later launch) finds it.
    SecretServiceCookieStore later;
    EXPECT_EQ(load(later, key), QStringLiteral("tw\u00f6"));
}

TEST_F(SecretServiceCookieStoreTest, LeavesItemsOfOtherServicesAlone)
{
    const QString key = account("local/zc002");
    const QString otherService = QStringLiteral("com.example.other");
    KeychainItems::store(otherService, key, "theirs");

    EXPECT_EQ(load(store, key), std::nullopt);
    save(store, key, QStringLiteral("ours"));
    EXPECT_EQ(load(store, key), QStringLiteral("ours"));
    remove(store, key);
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
        EXPECT_EQ(load(store, key), std::nullopt) << bad.toHex().constData();
    }
    save(store, key, QStringLiteral("fresh"));
    EXPECT_EQ(load(store, key), QStringLiteral("fresh"));
    EXPECT_EQ(KeychainItems::count(ourService, key), 1);
}

// Runs in a child process whose session bus address leads nowhere, so that no Secret Service
// can be reached; exits 0 when the store behaved.
[[noreturn]] void useStoreWithoutSecretService()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vorn-no-bus");
    SecretServiceCookieStore store;
    const QString key = QStringLiteral("local/zc002");
    bool behaved = load(store, key) == std::nullopt && store.usesMemory();
    save(store, key, QStringLiteral("kept"));
    behaved = behaved && load(store, key) == QStringLiteral("kept");
    behaved = behaved && store.takeNotice().has_value() && !store.takeNotice().has_value();
    remove(store, key);
    behaved = behaved && load(store, key) == std::nullopt;
    std::exit(behaved ? 0 : 1);
}

TEST(SecretServiceCookieStoreFallbackTest, KeepsCookiesInMemoryWhenNoSecretServiceAnswers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(useStoreWithoutSecretService(), testing::ExitedWithCode(0), "");
}

// In a session of its own (a ctest entry with VORN_HEADLESS_KEYRING=none), whose keyring has no
// default collection and no way to ask the user for one: storing there fails as a dismissed
// prompt would.
TEST(SecretServiceCookieStoreWithoutDefaultKeyringTest, PairsIntoMemoryAndAsksTheKeychainNoMore)
{
    if (qgetenv("VORN_HEADLESS_KEYRING") != "none")
        GTEST_SKIP() << "needs a keyring without a default collection";
    TestScreenServer server;
    FakeClock clock;
    SecretServiceCookieStore store;
    DevicePreset preset = DevicePreset::builtIns().front();
    const ScreenClient client(server.baseUrl(), preset.id, store, clock);
    server.enqueue("GET", "/screen", { 200, { { "Set-Cookie", "vorn_screen=abc; Path=/" } }, {} });
    server.setDefaultAnswer("GET", "/screen/deck", { 200, {}, R"({"state":"unclaimed"})" });

    ASSERT_TRUE(completed(client.loadDeck(preset, {})).ok());
    EXPECT_TRUE(store.usesMemory());
    EXPECT_TRUE(store.takeNotice().has_value());
    EXPECT_FALSE(store.takeNotice().has_value());
    EXPECT_EQ(load(store, client.cookieKey()), QStringLiteral("abc"));

    // A default keyring that turns up later is left alone for the rest of the run.
    KeychainItems::makeSessionCollectionDefault();
    KeychainItems::store(QStringLiteral("com.example.probe"), QStringLiteral("probe"), "stored");
    ASSERT_EQ(KeychainItems::count(QStringLiteral("com.example.probe"), QStringLiteral("probe")), 1);
    save(store, QStringLiteral("local/other"), QStringLiteral("kept"));
    EXPECT_EQ(KeychainItems::count(ourService, QStringLiteral("local/other")), 0);
    EXPECT_EQ(load(store, QStringLiteral("local/other")), QStringLiteral("kept"));

    // The next deck call sends the cookie kept in memory, without pairing again.
    ASSERT_TRUE(completed(client.loadDeck(preset, {})).ok());
    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[1].header("Cookie"), "vorn_screen=abc");
    EXPECT_EQ(requests[2].header("Cookie"), "vorn_screen=abc");
}

} // namespace
} // namespace vorn
