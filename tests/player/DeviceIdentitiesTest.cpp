#include "player/DeviceIdentities.h"

#include "CountingCookieStore.h"
#include "EventPump.h"
#include "HeldCookieStore.h"
#include "PlayerTestSupport.h"
#include "QStringPrinting.h"
#include "TaskOutcome.h"
#include "protocol/MemoryCookieStore.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

const QString account = QStringLiteral("screens.test/zc002/web/5C0F1E0B-51F4-4E1B-9C4A-0D7C8A2D6E11");

// The identities over a keychain in memory, whose calls are counted and which a test may hold, as
// an unlock prompt that stays open would.
struct DeviceIdentitiesTest : testing::Test
{
    MemoryCookieStore memory;
    CountingCookieStore counting { memory };
    HeldCookieStore keychain { counting };
    DeviceIdentities identities { keychain };
};

TEST_F(DeviceIdentitiesTest, ARenewalIsKnownAtOnceAndTheKeychainGetsIt)
{
    memory.saveNow(account, QStringLiteral("secret"));
    EXPECT_FALSE(identities.knows(account));
    EXPECT_EQ(completed(identities.newest(account)), QStringLiteral("secret"));
    EXPECT_EQ(counting.loads, 1);

    keychain.hold();
    identities.renew(account, QStringLiteral("renewed"));
    EXPECT_EQ(completed(identities.newest(account)), QStringLiteral("renewed"));
    EXPECT_EQ(identities.known(account), QStringLiteral("renewed"));
    EXPECT_FALSE(identities.isKept());
    keychain.release();
    EXPECT_TRUE(identities.isKept());
    EXPECT_EQ(memory.loadNow(account), QStringLiteral("renewed"));
    // Known from then on: the keychain is read once, and what it holds is not written again.
    EXPECT_EQ(counting.loads, 1);
    identities.renew(account, QStringLiteral("renewed"));
    EXPECT_EQ(counting.saves, 1);
}

// What waits for the keychain is one value an account, however many renewals come meanwhile, and
// the keychain gets them in the order they came.
TEST_F(DeviceIdentitiesTest, RenewalsWhileASaveWaitsWaitAsTheNewestAlone)
{
    keychain.hold();
    for (int renewal = 1; renewal <= 100; ++renewal)
        identities.renew(account, QStringLiteral("r%1").arg(renewal));
    EXPECT_EQ(keychain.waiting(), 1);
    keychain.release();
    EXPECT_EQ(counting.saves, 2);
    EXPECT_EQ(memory.loadNow(account), QStringLiteral("r100"));
    EXPECT_TRUE(identities.isKept());
}

// The keychain's answer to a read that began before a renewal is older than the renewal.
TEST_F(DeviceIdentitiesTest, WhatTheKeychainGivesNeverReplacesANewerValue)
{
    memory.saveNow(account, QStringLiteral("secret"));
    keychain.hold();
    const auto read = started(identities.newest(account));
    identities.renew(account, QStringLiteral("renewed"));
    keychain.release();
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ(**read, QStringLiteral("renewed"));
    EXPECT_EQ(identities.known(account), QStringLiteral("renewed"));
    EXPECT_EQ(memory.loadNow(account), QStringLiteral("renewed"));
}

// Forgetting while a save of a renewal waits: the save goes first and the removal after it, and
// a renewal that the page's store tells of later is not taken.
TEST_F(DeviceIdentitiesTest, ForgettingDropsTheIdentityAfterASaveOnItsWay)
{
    keychain.hold();
    identities.renew(account, QStringLiteral("renewed"));
    const auto forgotten = started(identities.forget(account));
    identities.renew(account, QStringLiteral("late"));
    EXPECT_EQ(identities.known(account), std::nullopt);
    keychain.release();
    EXPECT_TRUE(*forgotten);
    EXPECT_EQ(memory.loadNow(account), std::nullopt);
    EXPECT_EQ(completed(identities.newest(account)), std::nullopt);
    EXPECT_TRUE(identities.isKept());
}

TEST_F(DeviceIdentitiesTest, KeptCompletesOnceTheKeychainHoldsTheNewest)
{
    EXPECT_TRUE(completed(identities.kept()));
    keychain.hold();
    identities.renew(account, QStringLiteral("renewed"));
    const auto kept = started(identities.kept());
    EXPECT_FALSE(kept->has_value());
    keychain.release();
    ASSERT_TRUE(kept->has_value());
    EXPECT_TRUE(**kept);

    keychain.hold();
    identities.renew(account, QStringLiteral("newer"));
    auto gone = std::make_unique<DeviceIdentities>(keychain);
    gone->renew(account, QStringLiteral("newer"));
    const auto never = started(gone->kept());
    gone.reset();
    ASSERT_TRUE(never->has_value());
    EXPECT_FALSE(**never);
    keychain.release();
}

} // namespace
