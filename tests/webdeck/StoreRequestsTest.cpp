#include "webdeck/StoreRequests.h"

#include "QStringPrinting.h"
#include "WebDeckTestSupport.h"

using namespace vorn;
using namespace vorn::test;

namespace {

class StoreRequestsTest : public testing::Test, public WebDeckFixture
{
protected:
    // Every request the server got from `from` on carries `userAgent`; `from` moves past them.
    void expectUserAgentSince(qsizetype &from, const QString &userAgent)
    {
        const QList<RecordedRequest> all = server.requests();
        for (qsizetype index = from; index < all.size(); ++index)
            EXPECT_EQ(all.at(index).header("User-Agent"), userAgent.toUtf8())
                << all.at(index).path.constData();
        from = all.size();
    }
};

// The page's service worker passes every request of its origin on: its fetches then go out in
// place of the page's, the player's own load of the page among them.
TEST_F(StoreRequestsTest, EveryRequestOfThePageCarriesThePresetsUserAgentItsWorkersToo)
{
    serveWorker(server);
    const DevicePreset preset = photoFrame();
    open(preset);
    ASSERT_TRUE(waitForWorker());
    fetchDeck(QStringLiteral("through the worker"));
    result(QStringLiteral("through the worker"));
    endPageProcess();
    ASSERT_TRUE(waitForLoads(2));
    const RecordedRequest load = server.requests("GET", "/screen").last();
    ASSERT_EQ(load.header("Sec-Fetch-Dest"), QByteArray("empty")) << "the worker fetched the page";
    qsizetype checked = 0;
    expectUserAgentSince(checked, preset.headerUserAgent());

    DevicePreset edited = preset;
    edited.engineUserAgent = QStringLiteral("EditedEngine/2.0");
    host->setPreset(edited);
    fetchDeck(QStringLiteral("edited"));
    result(QStringLiteral("edited"));
    ASSERT_GT(server.requests().size(), checked);
    expectUserAgentSince(checked, edited.headerUserAgent());
    EXPECT_TRUE(forgetWorker());
}

} // namespace
