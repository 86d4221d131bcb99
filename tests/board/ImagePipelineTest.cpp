/*
 * Follows remote pictures from an address to the screen: fetched over HTTP, kept as a response on
 * disk, decoded at the size asked, kept decoded in memory, then drawn with a placeholder and a
 * fade. A scripted server counts the requests, which tells a fetch from an answer out of a cache,
 * and the tests pass time by advancing a fake clock. The first tests await pictures from the
 * pipeline itself. The drawing tests draw once to start a load, wait for changed() and draw again,
 * since it is the next drawing that picks up the decoded picture.
 */
#include "board/image/ImagePipeline.h"

#include "EncodedPictures.h"
#include "FakeClock.h"
#include "TaskOutcome.h"
#include "TestScreenServer.h"
#include "board/image/RemoteImage.h"
#include "board/image/RemoteImageStates.h"
#include "renderer/view/ViewBuilders.h"
#include "renderer/view/ViewRendering.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace vorn {
namespace {

using test::encodedPicture;

ScriptedAnswer picture(const QByteArray &bytes)
{
    // The type stays image/png whatever `bytes` hold. Tests also send a JPEG and HTML through
    // here, so what comes out depends on the bytes and not on this header.
    return { 200, { { "Content-Type", "image/png" } }, bytes };
}

// Each test gets its own empty cache directory, clock and server, so request counts start at zero.
// Pipelines made within one test share the directory, and with it the responses on disk.
class ImagePipelineTest : public ::testing::Test
{
protected:
    // A pipeline over the test's cache directory; its loads must end before it goes.
    std::unique_ptr<ImagePipeline> pipeline(
        ImageFetchLimits limits = {}, qsizetype decodedBytes = ImagePipeline::decodedBytes)
    {
        ImagePipeline::Settings settings;
        settings.cacheDirectory = cache.path();
        // Passed by address and still owned by the fixture, so the clock has to outlive the
        // pipeline. Pipelines local to a test body do go before the fixture's members.
        settings.clock = &clock;
        settings.fetch = limits;
        settings.decodedBytes = decodedBytes;
        return std::make_unique<ImagePipeline>(settings);
    }

    QTemporaryDir cache;
    FakeClock clock;
    TestScreenServer server;
    // Three to two, which gives the sizes expected below: with 100 asked for the longer side, the
    // shorter is 200 * 100 / 300 = 66.7, cut to 66.
    const QByteArray png = encodedPicture(QSize(300, 200), "png");
};

TEST_F(ImagePipelineTest, ConcurrentRequestsForOneKeyShareOneDownload)
{
    server.setDefaultAnswer("GET", "/a.png", picture(png));
    auto images = pipeline();
    // Both requests are started before either is waited for, so the second comes while the first
    // is still under way and has to join it.
    const auto first = started(images->image(server.url(QStringLiteral("a.png")), 100));
    const auto second = started(images->image(server.url(QStringLiteral("a.png")), 100));
    // The assertion also guards the lines below, which dereference both optionals and may do so
    // only once they hold a value.
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return first->has_value() && second->has_value(); }));

    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ((*first)->size(), QSize(100, 66));
    EXPECT_EQ((*second)->size(), QSize(100, 66));
    EXPECT_EQ(images->cachedImage(server.url(QStringLiteral("a.png")), 100).size(), QSize(100, 66));
}

TEST_F(ImagePipelineTest, TwoSizesDecodeTwiceFromOneDownload)
{
    server.setDefaultAnswer("GET", "/a.png", picture(png));
    auto images = pipeline();
    const QUrl url = server.url(QStringLiteral("a.png"));
    // The size is part of what a decoded picture is kept under. The second size is decoded anew
    // from the stored response, and the first one stays available beside it.
    EXPECT_EQ(completed(images->image(url, 120)).size(), QSize(120, 80));
    EXPECT_EQ(completed(images->image(url, 240)).size(), QSize(240, 160));

    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(images->cachedImage(url, 120).size(), QSize(120, 80));
    EXPECT_EQ(images->cachedImage(url, 240).size(), QSize(240, 160));
}

TEST_F(ImagePipelineTest, ASuccessfulAnswerIsServedFromTheResponseCacheAcrossRuns)
{
    server.setDefaultAnswer("GET", "/a.png", picture(png));
    const QUrl url = server.url(QStringLiteral("a.png"));
    // The temporary pipeline lives until the end of this statement, so it has gone, with its
    // decoded pictures, before the next one is made over the same directory.
    completed(pipeline()->image(url, 50));
    // The disk part outlives the pipeline; the server's picture changing makes no difference.
    server.setDefaultAnswer("GET", "/a.png", picture(encodedPicture(QSize(10, 10), "png")));
    // 400 is more than the picture's longer side, so it comes back at its own 300 × 200. A fresh
    // download would show up as 10 × 10.
    EXPECT_EQ(completed(pipeline()->image(url, 400)).size(), QSize(300, 200));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(ImagePipelineTest, AnErrorIsFetchedOnceMoreAndThenRememberedForAWhile)
{
    // Nothing is scripted for gone.png, so the server answers with an error: one fetch and one
    // repeat make the two requests counted below.
    auto images = pipeline();
    const QUrl url = server.url(QStringLiteral("gone.png"));
    EXPECT_TRUE(completed(images->image(url, 100)).isNull());
    EXPECT_EQ(server.requestCount(), 2);

    // Redraws while the failure is fresh start nothing.
    EXPECT_TRUE(images->request(url, 100).isNull());
    EXPECT_TRUE(completed(images->image(url, 100)).isNull());
    // Gives a request that was started by mistake the chance to go out before the count is read.
    // Without it the count could still be 2 merely because nothing had run yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 2);

    // Past the time for which a failure is remembered. The address is then fetched as if new, and
    // as the first fetch succeeds there is no repeat: 2 + 1 = 3.
    clock.advance(61s);
    server.setDefaultAnswer("GET", "/gone.png", picture(png));
    EXPECT_EQ(completed(images->image(url, 100)).size(), QSize(100, 66));
    EXPECT_EQ(server.requestCount(), 3);
}

TEST_F(ImagePipelineTest, FailuresAreForgottenOnceTheirMemoryHasPassed)
{
    auto images = pipeline();
    // Addresses that change on every deck, such as a time stamp in the query.
    const auto stamped = [&](int stamp) { return server.url(QStringLiteral("gone.png?at=%1").arg(stamp)); };
    // The query belongs to the address, so each stamp is remembered as a failure of its own.
    EXPECT_TRUE(completed(images->image(stamped(1), 100)).isNull());
    EXPECT_TRUE(completed(images->image(stamped(2), 100)).isNull());
    EXPECT_EQ(images->rememberedFailures(), 2);

    // Exactly the default memory, not a moment more: a failure of that age already counts as
    // forgotten. The third address then leaves itself as the one entry, so old entries go even
    // though nobody asks for them again.
    clock.advance(ImagePipeline::Settings().failureMemory);
    EXPECT_TRUE(completed(images->image(stamped(3), 100)).isNull());
    EXPECT_EQ(images->rememberedFailures(), 1);
    // The forgotten ones are tried again.
    EXPECT_TRUE(completed(images->image(stamped(1), 100)).isNull());
    // Four failing loads, each fetched twice.
    EXPECT_EQ(server.requestCount(), 8);
}

TEST_F(ImagePipelineTest, AnErrorThatPassesIsMendedByTheSecondFetch)
{
    // A queued answer is used up by one request, after which the default answer applies: the first
    // fetch gets the 503 and the repeat gets the picture.
    server.enqueue("GET", "/flaky.png", { 503, {}, "busy" });
    server.setDefaultAnswer("GET", "/flaky.png", picture(png));
    auto images = pipeline();
    EXPECT_FALSE(completed(images->image(server.url(QStringLiteral("flaky.png")), 100)).isNull());
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(ImagePipelineTest, BytesThatAreNoPictureGiveNothing)
{
    // The answer is a 200, so the fetch itself succeeds and it is the decoding that yields the
    // null picture.
    server.setDefaultAnswer("GET", "/a.png", picture("<html>not a picture</html>"));
    auto images = pipeline();
    EXPECT_TRUE(completed(images->image(server.url(QStringLiteral("a.png")), 100)).isNull());
}

TEST_F(ImagePipelineTest, ALargePhotoIsDecodedAtTheDrawnPixelSize)
{
    server.setDefaultAnswer("GET", "/photo.jpg", picture(encodedPicture(QSize(4000, 3000), "jpeg")));
    auto images = pipeline();
    // 440 points at scale 2 are 880 pixels. That bounds the longer side of the photo, and the
    // other follows as 3000 * 880 / 4000 = 660.
    const int pixels = RemoteImage::maxPixels(440, 2);
    EXPECT_EQ(pixels, 880);
    EXPECT_EQ(
        completed(images->image(server.url(QStringLiteral("photo.jpg")), pixels)).size(), QSize(880, 660));
}

TEST_F(ImagePipelineTest, ARefusedPictureIsNamedInTheLogOncePerAddress)
{
    // Announces ten billion pixels but holds few, so the refusal has to come from the announced
    // size.
    const QByteArray huge = test::pngAnnouncing(QSize(100000, 100000));
    server.setDefaultAnswer("GET", "/huge.png", picture(huge));
    server.setDefaultAnswer("GET", "/other.png", picture(huge));
    auto images = pipeline();
    QSignalSpy refused(images.get(), &ImagePipeline::refused);
    const QUrl first = server.url(QStringLiteral("huge.png"));

    EXPECT_TRUE(completed(images->image(first, 100)).isNull());
    // Another size of the same address is refused as well, yet adds no message, because messages
    // are counted by address and not by address and size.
    EXPECT_TRUE(completed(images->image(first, 440)).isNull());
    // By now the remembered failure has lapsed and the address is tried again. Which addresses
    // have been named is kept longer than that, so the log still gets no repeat.
    clock.advance(2 * ImagePipeline::Settings().failureMemory);
    EXPECT_TRUE(completed(images->image(first, 100)).isNull());
    QUrl withPassword = server.url(QStringLiteral("other.png"));
    // The message quotes the address, so the user info has to be dropped from it before it reaches
    // the log.
    withPassword.setUserInfo(QStringLiteral("ann:s3cret"));
    EXPECT_TRUE(completed(images->image(withPassword, 100)).isNull());

    // Four loads but two addresses. Each recorded emission is a list of arguments, and the first
    // argument is the message.
    ASSERT_EQ(refused.size(), 2);
    EXPECT_EQ(refused[0][0].toString(),
        QStringLiteral("Picture not shown: 100000 × 100000 pixels is more than the player decodes: ")
            + first.toString());
    EXPECT_TRUE(refused[1][0].toString().endsWith(QStringLiteral("/other.png")));
    EXPECT_FALSE(refused[1][0].toString().contains(QStringLiteral("s3cret")));
}

TEST_F(ImagePipelineTest, OnlyHttpAddressesWithAHostAreFetched)
{
    QTemporaryDir files;
    const QString local = files.filePath(QStringLiteral("local.png"));
    QFile file(local);
    // The file, like the data address below, holds a picture that decodes. A null result therefore
    // means the address was turned down, not that its content was unreadable.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    auto images = pipeline();
    // The first three have a scheme other than HTTP, the fourth has the scheme but no host, and
    // the last is relative and has neither.
    const QList<QUrl> refused {
        QUrl::fromLocalFile(local),
        QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64())),
        QUrl(QStringLiteral("qrc:/fonts/iAWriterQuattroS-Regular.ttf")),
        QUrl(QStringLiteral("http:///a.png")),
        QUrl(QStringLiteral("a.png")),
    };
    for (const QUrl &url : refused)
        EXPECT_TRUE(completed(images->image(url, 100)).isNull()) << url.toString().left(60).toStdString();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ImagePipelineTest, RedirectsAreFollowedOnlyToHttpAddresses)
{
    // Queued for one request. Following it costs a second request, for a.png, which makes the two
    // counted below.
    server.enqueue(
        "GET", "/moved.png", ScriptedAnswer::redirect(302, server.url(QStringLiteral("a.png")).toEncoded()));
    server.setDefaultAnswer("GET", "/a.png", picture(png));
    server.enqueue("GET", "/sneaky.png", ScriptedAnswer::redirect(302, "file:///etc/hostname"));
    auto images = pipeline();

    EXPECT_FALSE(completed(images->image(server.url(QStringLiteral("moved.png")), 100)).isNull());
    EXPECT_EQ(server.requestCount(), 2);
    // The refused hop leaves a 302, an answer outside 2xx, which is asked once more (now 404).
    EXPECT_TRUE(completed(images->image(server.url(QStringLiteral("sneaky.png")), 100)).isNull());
    // The earlier two, then the 302 and the repeat, which finds the queue empty and gets the 404.
    EXPECT_EQ(server.requestCount(), 4);
}

TEST_F(ImagePipelineTest, AnAnswerBeyondTheByteLimitFails)
{
    server.setDefaultAnswer("GET", "/big.png", picture(png));
    ImageFetchLimits limits;
    // One byte less than the answer holds, the smallest overrun there can be.
    limits.maxBytes = png.size() - 1;
    auto images = pipeline(limits);
    EXPECT_TRUE(completed(images->image(server.url(QStringLiteral("big.png")), 100)).isNull());
}

TEST_F(ImagePipelineTest, AStalledServerFailsAfterTheTimeOut)
{
    server.enqueueNeverAnswer("GET", "/stalled.png");
    auto images = pipeline();
    const auto outcome = started(images->image(server.url(QStringLiteral("stalled.png")), 100));
    // The request has to reach the server before the clock moves. Otherwise the time could pass
    // before the load's time-out had begun to run.
    ASSERT_TRUE(server.waitForRequestCount(1));
    EXPECT_FALSE(outcome->has_value());

    clock.advance(60s);
    ASSERT_TRUE(TestScreenServer::waitUntil([&] { return outcome->has_value(); }));
    EXPECT_TRUE((*outcome)->isNull());
    // Still one: a time-out is not followed by a second fetch, unlike an error answer.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST(RemoteImageTest, PixelSizeIsTheDrawnSizeTimesTheScaleBounded)
{
    // Fractions round up, so 100.2 points give 101 pixels and the picture is never smaller than
    // its place. The result stays between 1 and maxPixelSide, which the negative and the huge size
    // reach.
    const struct
    {
        double points;
        double scale;
        int pixels;
    } cases[] = {
        { 440, 2, 880 },
        { 120, 1.5, 180 },
        { 100.2, 1, 101 },
        { 440, 0, 440 }, // no usable scale counts as 1
        { 440, std::numeric_limits<double>::quiet_NaN(), 440 },
        { 1e300, 2, ImagePipeline::maxPixelSide },
        { -5, 2, 1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(RemoteImage::maxPixels(c.points, c.scale), c.pixels) << c.points << " × " << c.scale;
}

TEST_F(ImagePipelineTest, ARemoteImageShowsItsPlaceholderUntilThePictureIsDecoded)
{
    server.setDefaultAnswer("GET", "/a.png", picture(png));
    auto images = pipeline();
    QSignalSpy changed(images.get(), &ImagePipeline::changed);
    // Counts the calls of `content`, which show whether a drawing used the picture or the
    // placeholder. The lambda below captures it by reference, so it has to outlive `image`.
    int contentBuilds = 0;
    const RemoteImage image { .url = server.url(QStringLiteral("a.png")),
        .maxPoints = 100,
        .content =
            [&](const QImage &decoded) {
                ++contentBuilds;
                EXPECT_EQ(decoded.size(), QSize(150, 100));
                return Image(decoded);
            },
        .placeholder = [] { return Rectangle(AppearanceColor(Qt::gray)); },
        .pipeline = images.get() };
    const auto draw = [&] {
        // The scale reaches the body through the environment: 100 points at 1.5 ask for 150
        // pixels, hence the 150 × 100 expected in `content`.
        return renderImage(image.body().environment(RemoteImage::displayScaleKey, 1.5), QSizeF(50, 50));
    };

    draw();
    draw(); // a second drawing while the load runs starts nothing more
    EXPECT_EQ(contentBuilds, 0);
    // changed() tells that a load has ended. The event loop that runs inside this wait is also
    // what lets the load proceed.
    ASSERT_TRUE(changed.wait(10000));
    draw();
    EXPECT_EQ(contentBuilds, 1);
    EXPECT_EQ(server.requestCount(), 1);
}

// Pictures drawn with the states that a card keeps from one drawing of it to the next.
class RemoteImageStatesTest : public ImagePipelineTest
{
protected:
    // The picture at `path` drawn 100 points wide (100 pixels), grey until it is there.
    // A cyan picture at "a.png" and an orange one at "b.png".
    void serveTwoPictures()
    {
        server.setDefaultAnswer("GET", "/a.png", picture(png));
        server.setDefaultAnswer("GET", "/b.png", picture(encodedPicture(QSize(300, 200), "png", orange)));
    }

    // The drawings below set no display scale, so 100 points ask for 100 pixels, the size the
    // tests pass to cachedImage(). `images` is kept as a pointer and must outlive every tree drawn
    // with it.
    RemoteImage remote(const char *path, ImagePipeline &images) const
    {
        return { .url = server.url(QString::fromLatin1(path)),
            .maxPoints = 100,
            .content = [](const QImage &decoded) { return Image(decoded, ContentMode::Stretch); },
            .placeholder = [] { return Rectangle(AppearanceColor(Qt::gray)); },
            .pipeline = &images };
    }

    // A new tree of the drawing, laid out: the pictures side by side, 50 points each.
    static View drawing(
        const std::vector<RemoteImage> &pictures, const std::shared_ptr<RemoteImageStates> &with)
    {
        // Comes before the bodies are built, as they look up their state in the tree that has been
        // started. The environment set below is how the states reach them.
        with->startTree();
        std::vector<View> views;
        for (const RemoteImage &picture : pictures)
            views.push_back(picture.body().frame(50, 50));
        const View tree = HStack(std::move(views))
                              .spacing(0)
                              .environment(RemoteImageStates::environmentKey, QVariant::fromValue(with));
        layoutView(tree, QSizeF(50.0 * double(pictures.size()), 50));
        return tree;
    }

    // What the `n`-th picture of a laid-out drawing shows in its middle.
    static QColor shown(const View &drawing, int n = 0)
    {
        // Painting reads the clock anew, so one laid-out tree can be painted at several moments of
        // a fade. The white ground differs from each colour expected, so a picture that drew
        // nothing would not pass.
        QImage image(drawing.frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintView(drawing, painter);
        // The middle of a 50-point cell: x is 25 for the first picture and 75 for the second.
        return image.pixelColor(50 * n + 25, 25);
    }

    std::shared_ptr<RemoteImageStates> states = std::make_shared<RemoteImageStates>(clock);
    const QColor cyan = Qt::darkCyan;
    const QColor grey = Qt::gray;
    const QColor orange { 255, 128, 0 };
};

TEST_F(RemoteImageStatesTest, APictureArrivingAfterItsPlaceholderFadesInOverIt)
{
    server.setDefaultAnswer("GET", "/a.png", picture(png));
    auto images = pipeline();
    QSignalSpy changed(images.get(), &ImagePipeline::changed);
    QSignalSpy frames(states.get(), &RemoteImageStates::frame);
    EXPECT_EQ(shown(drawing({ remote("a.png", *images) }, states)), grey);
    ASSERT_TRUE(changed.wait(10000));

    const View arrived = drawing({ remote("a.png", *images) }, states);
    // No time has passed since the picture arrived, so the fade stands at its start and the
    // placeholder still covers all.
    EXPECT_EQ(shown(arrived), grey);
    clock.advance(100ms);
    // Halfway through the 200 ms advanced here the colour is a blend, equal to neither end. The
    // exact shade is left open.
    const QColor midway = shown(arrived);
    EXPECT_NE(midway, grey);
    EXPECT_NE(midway, cyan);
    clock.advance(100ms);
    EXPECT_EQ(shown(arrived), cyan);
    EXPECT_FALSE(states->fading());
    EXPECT_GT(frames.count(), 0);

    // Another view that first draws it once it is decoded shows it at once.
    const auto fresh = std::make_shared<RemoteImageStates>(clock);
    EXPECT_EQ(shown(drawing({ remote("a.png", *images) }, fresh)), cyan);
    EXPECT_FALSE(fresh->fading());
}

TEST_F(RemoteImageStatesTest, ANewAddressKeepsThePictureOnShowUntilItsOwnArrives)
{
    serveTwoPictures();
    auto images = pipeline();
    QSignalSpy changed(images.get(), &ImagePipeline::changed);
    drawing({ remote("a.png", *images) }, states);
    ASSERT_TRUE(changed.wait(10000));
    // The fade counts from the arrival of the picture, not from the drawing that follows, so
    // moving the clock before drawing is enough to see it finished.
    clock.advance(RemoteImageStates::fadeIn);
    EXPECT_EQ(shown(drawing({ remote("a.png", *images) }, states)), cyan);

    // This drawing starts the load of b.png and meanwhile shows a.png, which the same states still
    // hold from the drawing before.
    EXPECT_EQ(shown(drawing({ remote("b.png", *images) }, states)), cyan);
    ASSERT_TRUE(changed.wait(10000));
    // The new picture replaces the old one with no fade: no placeholder was shown.
    EXPECT_EQ(shown(drawing({ remote("b.png", *images) }, states)), orange);
    EXPECT_FALSE(states->fading());
}

TEST_F(RemoteImageStatesTest, APictureOnScreenIsNotEvictedForAnotherOfTheSameDrawing)
{
    serveTwoPictures();
    // Room for one decoded picture of 100 × 66 and a half.
    auto pipelineOfOneAndAHalf = pipeline({}, 100 * 66 * 4 * 3 / 2);
    ImagePipeline &images = *pipelineOfOneAndAHalf;
    QSignalSpy changed(&images, &ImagePipeline::changed);

    const std::vector<RemoteImage> pictures { remote("a.png", images), remote("b.png", images) };
    View tree = drawing(pictures, states);
    // The two loads may end in one wait or in separate ones. The colours are checked before each
    // wait, so the loop does not wait for a signal once both pictures show.
    for (int round = 0; round < 3 && (shown(tree, 0) != cyan || shown(tree, 1) != orange); ++round) {
        ASSERT_TRUE(changed.wait(10000));
        clock.advance(RemoteImageStates::fadeIn);
        tree = drawing(pictures, states);
    }
    EXPECT_EQ(shown(tree, 0), cyan);
    EXPECT_EQ(shown(tree, 1), orange);
    // Both stay decoded while shown. Another drawing of them, which keeps nothing from this one,
    // shows both at once: an evicted picture would show its placeholder until it was decoded
    // again (from the response cache, which asks the server nothing).
    EXPECT_FALSE(images.cachedImage(server.url(QStringLiteral("a.png")), 100).isNull());
    EXPECT_FALSE(images.cachedImage(server.url(QStringLiteral("b.png")), 100).isNull());
    const View again = drawing(pictures, std::make_shared<RemoteImageStates>(clock));
    EXPECT_EQ(shown(again, 0), cyan);
    EXPECT_EQ(shown(again, 1), orange);
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(RemoteImageStatesTest, APictureFoundDecodedIsPinnedWhileItShows)
{
    serveTwoPictures();
    server.setDefaultAnswer("GET", "/c.png", picture(png));
    // Room for one decoded picture of 100 × 66 and a half.
    auto pipelineOfOneAndAHalf = pipeline({}, 100 * 66 * 4 * 3 / 2);
    ImagePipeline &images = *pipelineOfOneAndAHalf;
    const QUrl a = server.url(QStringLiteral("a.png"));
    // An earlier showing of the card left its first picture decoded.
    ASSERT_FALSE(completed(images.image(a, 100)).isNull());
    QCoreApplication::processEvents(); // its changed()
    QSignalSpy changed(&images, &ImagePipeline::changed);

    // The card shows again, with fresh states: the first picture at once, the second once it
    // has loaded into a cache with room for one.
    const std::vector<RemoteImage> pictures { remote("a.png", images), remote("b.png", images) };
    // Finding a.png already decoded has to pin it just as a load would. If it did not, b.png,
    // started by this same drawing, would push it out on arrival.
    EXPECT_EQ(shown(drawing(pictures, states)), cyan);
    ASSERT_TRUE(changed.wait(10000));
    clock.advance(RemoteImageStates::fadeIn);
    EXPECT_EQ(shown(drawing(pictures, states), 1), orange);
    EXPECT_FALSE(images.cachedImage(a, 100).isNull());

    // Another drawing that shows it too keeps it when this one goes (with its trees).
    auto other = std::make_shared<RemoteImageStates>(clock);
    EXPECT_EQ(shown(drawing({ remote("a.png", images) }, other)), cyan);
    // Drops the last reference to these states, as the trees drawn with them were temporaries.
    // `other` still pins a.png, so the load of c.png cannot evict it.
    states.reset();
    completed(images.image(server.url(QStringLiteral("c.png")), 100));
    EXPECT_FALSE(images.cachedImage(a, 100).isNull());

    // Once both have gone nothing is pinned: a third picture takes the room.
    other.reset();
    EXPECT_FALSE(completed(images.image(server.url(QStringLiteral("c.png")), 100)).isNull());
    EXPECT_TRUE(images.cachedImage(a, 100).isNull());
    EXPECT_FALSE(images.cachedImage(server.url(QStringLiteral("c.png")), 100).isNull());
}

TEST_F(RemoteImageStatesTest, APictureShownFromAnotherPipelineTakesItsPinAlong)
{
    serveTwoPictures();
    const qsizetype oneAndAHalf = 100 * 66 * 4 * 3 / 2;
    auto first = pipeline({}, oneAndAHalf);
    auto second = pipeline({}, oneAndAHalf);
    const QUrl a = server.url(QStringLiteral("a.png"));
    const QUrl b = server.url(QStringLiteral("b.png"));
    QSignalSpy firstChanged(first.get(), &ImagePipeline::changed);
    drawing({ remote("a.png", *first) }, states);
    ASSERT_TRUE(firstChanged.wait(10000));
    clock.advance(RemoteImageStates::fadeIn);
    EXPECT_EQ(shown(drawing({ remote("a.png", *first) }, states)), cyan);

    QSignalSpy secondChanged(second.get(), &ImagePipeline::changed);
    // The second pipeline has not decoded a.png yet, so this drawing starts a load there while the
    // states still hold the picture of the first.
    drawing({ remote("a.png", *second) }, states);
    ASSERT_TRUE(secondChanged.wait(10000));
    // Now the picture comes from the second pipeline. The states pin it there and let go of the
    // pin in the first.
    drawing({ remote("a.png", *second) }, states);

    // Another picture pushes it out of the first pipeline, not out of the second.
    completed(first->image(b, 100));
    // Both caches get the same pressure, each with room for one picture and a half, so the pin is
    // the only difference between them.
    completed(second->image(b, 100));
    EXPECT_TRUE(first->cachedImage(a, 100).isNull());
    EXPECT_FALSE(second->cachedImage(a, 100).isNull());
}

} // namespace
} // namespace vorn
