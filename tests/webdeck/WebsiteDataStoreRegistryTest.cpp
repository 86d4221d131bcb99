/*
 * Checks that a website data store's directories stay on disk while a page uses the store, and go
 * at once if none does.
 */
#include "WebDeckTestSupport.h"

#include <QDir>

using namespace vorn;
using namespace vorn::test;

namespace {

class WebsiteDataStoreRegistryTest : public testing::Test, public WebDeckFixture
{
};

TEST_F(WebsiteDataStoreRegistryTest, AForgottenStoreGoesOnlyOnceItsPageIsGone)
{
    const DevicePreset preset = photoFrame();
    open(preset);
    // Taken before forgetDevice(), after which the model returns a different ID for this preset.
    const QUuid old = model->storeID(preset.id);
    ASSERT_TRUE(QDir(stores->storagePath(old)).exists());

    model->forgetDevice();
    EXPECT_NE(model->storeID(preset.id), old);
    EXPECT_TRUE(QDir(stores->storagePath(old)).exists());

    // Removal may finish after the host is gone, so both directories are polled.
    host.reset();
    EXPECT_TRUE(waitUntil([&] { return !QDir(stores->storagePath(old)).exists(); }));
    EXPECT_TRUE(waitUntil([&] { return !QDir(stores->cachePath(old)).exists(); }));

    // The new store serves the next page.
    loads = 0;
    open(preset);
    EXPECT_TRUE(QDir(stores->storagePath(model->storeID(preset.id))).exists());
}

TEST_F(WebsiteDataStoreRegistryTest, AStoreNoPageUsesIsRemovedAtOnce)
{
    const QUuid id = QUuid::createUuid();
    // Without this directory the final check would pass even if remove() did nothing.
    QDir().mkpath(stores->storagePath(id));
    stores->remove(id);
    EXPECT_FALSE(QDir(stores->storagePath(id)).exists());
}

} // namespace
