/*
 * Takes an address and a pixel size through the response cache or the network, then a decode on a
 * worker thread, into the memory of decoded pictures. Callers are served from memory first; a key
 * that failed recently gets a null image, and otherwise they share the future of one load. The
 * waiters, not the load, record the result and schedule changed(). A decoded picture lies either
 * in the evictable cache or among the pins, and the two share one byte limit.
 */
#include "board/image/ImagePipeline.h"

#include "board/image/ImageDecoder.h"

#include <QPointer>
#include <QPromise>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <qcoro/qcorofuture.h>

namespace vorn {

namespace {

// The longest address written out in the log; longer ones are cut.
constexpr qsizetype maxNamedAddress = 300;

// Applied to the key as well as to the decode, so requests for 5000 and for 4096 pixels share one
// entry.
int boundedPixels(int maxPixels)
{
    return std::clamp(maxPixels, 1, ImagePipeline::maxPixelSide);
}

qsizetype costOf(const QImage &image)
{
    return qsizetype(image.bytesPerLine()) * image.height();
}

} // namespace

// The caches are built from m_settings, not from the parameter, which has been moved from by then.
ImagePipeline::ImagePipeline(Settings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_responses(m_settings.cacheDirectory)
    , m_decoded(m_settings.decodedBytes)
{
}

ImagePipeline::~ImagePipeline() = default;

ImagePipeline &ImagePipeline::shared()
{
    // Never destroyed: loads may still be running when the application quits.
    static ImagePipeline *pipeline = [] {
        Settings settings;
        settings.cacheDirectory
            = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
        return new ImagePipeline(settings);
    }();
    return *pipeline;
}

QString ImagePipeline::key(const QUrl &url, int maxPixels)
{
    return QString::number(boundedPixels(maxPixels)) + QLatin1Char('|') + url.toString(QUrl::FullyEncoded);
}

QImage ImagePipeline::cachedImage(const QUrl &url, int maxPixels) const
{
    const QImage *image = decodedImage(key(url, maxPixels));
    return image ? *image : QImage();
}

QCoro::Task<QImage> ImagePipeline::image(QUrl url, int maxPixels)
{
    const QString key = ImagePipeline::key(url, maxPixels);
    if (const QImage *hit = decodedImage(key))
        co_return *hit;
    if (failedRecently(key))
        co_return QImage();
    auto running = m_inFlight.constFind(key);
    const QFuture<QImage> load = running != m_inFlight.constEnd()
        ? *running
        : m_inFlight.insert(key, startLoad(url, maxPixels)).value();

    // The pipeline may be destroyed during the wait, and its members must not be touched after
    // that. The picture itself comes from the future.
    QPointer<ImagePipeline> self(this);
    const QImage image = co_await load;
    if (!self)
        co_return image;
    // Every waiter stores the result; the first one also ends the load's entry.
    m_inFlight.remove(key);
    if (image.isNull()) {
        rememberFailure(key);
    } else {
        m_failedAt.remove(key);
        // A pinned key stays out of the cache, or its bytes would count twice. QCache owns the new
        // copy and deletes it at once if it costs more than the whole limit; the caller still gets
        // its picture.
        if (!m_pinned.contains(key))
            m_decoded.insert(key, new QImage(image), costOf(image));
    }
    scheduleChanged();
    co_return image;
}

QImage ImagePipeline::request(const QUrl &url, int maxPixels)
{
    const QString key = ImagePipeline::key(url, maxPixels);
    if (const QImage *hit = decodedImage(key))
        return *hit;
    // The task is let go because a QCoro task starts at once and runs on without an owner. A load
    // in flight already has a waiter that will store its result.
    if (!m_inFlight.contains(key) && !failedRecently(key))
        image(url, maxPixels); // changed() tells when it has ended
    return {};
}

QFuture<QImage> ImagePipeline::startLoad(const QUrl &url, int maxPixels)
{
    QPromise<QImage> promise;
    // Taken before the promise moves into load(), which alone finishes it.
    QFuture<QImage> future = promise.future();
    promise.start();
    load(std::move(promise), url, maxPixels);
    return future;
}

QCoro::Task<void> ImagePipeline::load(QPromise<QImage> promise, QUrl url, int maxPixels)
{
    QPointer<ImagePipeline> self(this);
    QImage image;
    const std::optional<QByteArray> bytes = co_await download(url);
    if (self && bytes) {
        // The worker gets only the bytes and plain numbers, so no map of the pipeline is reached
        // from its thread.
        const Result<QImage, DecodeFailure> decoded
            = co_await QtConcurrent::run(decodeThumbnail, *bytes, boundedPixels(maxPixels), decodeBudget);
        if (decoded)
            image = *decoded;
        else if (self && decoded.error().reason == DecodeFailure::Reason::TooLarge)
            nameRefusal(url, decoded.error().announced);
    }
    // Failures come through here too, with a null image; a future left unfinished would keep its
    // waiters suspended and its key in flight.
    promise.addResult(image);
    promise.finish();
}

QCoro::Task<std::optional<QByteArray>> ImagePipeline::download(QUrl url)
{
    QPointer<ImagePipeline> self(this);
    if (std::optional<QByteArray> cached = m_responses.find(url))
        co_return cached;
    ImageFetch fetch = co_await fetchImage(m_network, *m_settings.clock, url, m_settings.fetch);
    // A transport failure or a time-out gives up here; only an answer with a failing status gets
    // the second try.
    if (!self || !fetch.answered)
        co_return std::nullopt;
    if (!fetch.succeeded()) {
        // One more try past any cached copy, for an error that has passed since.
        m_responses.remove(url);
        fetch = co_await fetchImage(m_network, *m_settings.clock, url, m_settings.fetch);
        if (!self || !fetch.succeeded())
            co_return std::nullopt;
    }
    // Only bodies of 2xx answers are stored, so an error page is not kept as a picture.
    m_responses.store(url, fetch.body);
    co_return fetch.body;
}

void ImagePipeline::pin(const QString &key, const QImage &image)
{
    // A new entry starts with a count of 0, which tells the first pin from later ones. Later pins
    // raise the count and keep the first picture.
    Pinned &pinned = m_pinned[key];
    if (pinned.count++ > 0)
        return;
    pinned.image = image;
    m_decoded.remove(key);
    m_pinnedBytes += costOf(image);
    fitCacheBesidePins();
}

void ImagePipeline::unpin(const QString &key)
{
    auto pinned = m_pinned.find(key);
    // An unknown key is ignored. With two pins, the first call leaves a count of 1 and returns;
    // the second releases the picture.
    if (pinned == m_pinned.end() || --pinned->count > 0)
        return;
    const QImage image = pinned->image;
    m_pinned.erase(pinned);
    m_pinnedBytes -= costOf(image);
    // The limit grows back before the insert; in the other order the picture would be measured
    // against the smaller limit and could be dropped at once.
    fitCacheBesidePins();
    m_decoded.insert(key, new QImage(image), costOf(image));
}

// The pointer is good only until the cache or the pins change, so callers copy the image right
// away.
const QImage *ImagePipeline::decodedImage(const QString &key) const
{
    if (const QImage *cached = m_decoded.object(key))
        return cached;
    auto pinned = m_pinned.constFind(key);
    return pinned != m_pinned.constEnd() ? &pinned->image : nullptr;
}

void ImagePipeline::fitCacheBesidePins()
{
    // With the default 96 MiB and a pinned picture of 64 MiB, 32 MiB remain for the cache. Pins
    // beyond the limit leave 0. Lowering the limit evicts the least recently used pictures
    // immediately.
    m_decoded.setMaxCost(std::max<qsizetype>(0, m_settings.decodedBytes - m_pinnedBytes));
}

void ImagePipeline::rememberFailure(const QString &key)
{
    const std::chrono::nanoseconds now = m_settings.clock->monotonicNow();
    const auto forgotten
        = [&](std::chrono::nanoseconds failedAt) { return now - failedAt >= m_settings.failureMemory; };
    // Addresses that change on every deck (a time stamp in the query) would pile up here. The
    // forgotten ones go once per failure memory, so an entry is looked at no more than twice
    // and the memory holds at most the failures of the last two spans.
    if (!m_failuresSweptAt || forgotten(*m_failuresSweptAt)) {
        m_failedAt.removeIf(
            [&](const FailureMemory::iterator &failure) { return forgotten(failure.value()); });
        m_failuresSweptAt = now;
    }
    m_failedAt.insert(key, now);
}

bool ImagePipeline::failedRecently(const QString &key) const
{
    // With a span of 60 s, a failure at 10 s blocks new loads until 70 s. The entry may stay in
    // the map after that without blocking anything.
    auto failed = m_failedAt.constFind(key);
    return failed != m_failedAt.constEnd()
        && m_settings.clock->monotonicNow() - *failed < m_settings.failureMemory;
}

void ImagePipeline::scheduleChanged()
{
    if (m_changePending)
        return;
    m_changePending = true;
    // Queued, so that no listener runs in the middle of image() and further loads ending before
    // delivery find the flag set.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a load ending while listeners run schedules
            // another one.
            m_changePending = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

void ImagePipeline::nameRefusal(const QUrl &url, QSize announced)
{
    if (m_namedRefusals.size() >= maxNamedRefusals)
        m_namedRefusals.clear();
    // A password in the address stays out of the log.
    const QString address = url.toString(QUrl::FullyEncoded | QUrl::RemoveUserInfo);
    if (m_namedRefusals.contains(address))
        return;
    m_namedRefusals.insert(address);
    Q_EMIT refused(QStringLiteral("Picture not shown: %1 × %2 pixels is more than the player decodes: %3")
                       .arg(announced.width())
                       .arg(announced.height())
                       .arg(address.left(maxNamedAddress)));
}

} // namespace vorn
