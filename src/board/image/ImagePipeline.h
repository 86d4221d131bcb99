#pragma once

#include "board/image/ImageDecoder.h"
#include "board/image/ImageFetch.h"
#include "board/image/ResponseCache.h"
#include "protocol/Clock.h"

#include <QCache>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vorn {

// The loader of the pictures that boards show by address: downloads through a response cache
// of its own, decodes in the background straight to the pixel size drawn, and keeps decoded
// pictures in memory bounded by their bytes. Requests for one address and size share one
// download and one decode. Lives on the main thread; its maps are touched only there.
class ImagePipeline : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        // The disk part of the response cache.
        QString cacheDirectory;
        Clock *clock = &Clock::system();
        ImageFetchLimits fetch;
        // A failed load is not tried again for this long, so that a redraw after the failure
        // does not start the same failing request again.
        std::chrono::milliseconds failureMemory = std::chrono::seconds(60);
        // The bytes of decoded pictures kept in memory, those on screen included.
        qsizetype decodedBytes = ImagePipeline::decodedBytes;
    };

    static constexpr qsizetype decodedBytes = 96 * 1024 * 1024;
    // The longest side asked for; a decoded picture of this size (64 MiB) fits the decoded cache.
    static constexpr int maxPixelSide = 4096;
    // Pictures that announce more pixels are refused. Most formats decode at full size before
    // scaling, so a 5000 × 5000 bitmap would take 100 MB on its way to a thumbnail. JPEG decodes
    // straight to the size drawn, so a 48-megapixel photo (8000 × 6000) shows: measured peaks
    // are 23 MB for a baseline one and 160 MB for a progressive one (218 MB at this bound).
    static constexpr DecodeBudget decodeBudget { .fullSizePixels = 4096 * 4096, .scaledPixels = 8192 * 8192 };
    // Addresses of refused pictures named so far; beyond this many, names start over.
    static constexpr qsizetype maxNamedRefusals = 256;

    explicit ImagePipeline(Settings settings, QObject *parent = nullptr);
    ~ImagePipeline() override;

    // The one pipeline of the process, caching on disk under the user's cache location.
    static ImagePipeline &shared();

    // The decimal pixel size, "|" and the address.
    static QString key(const QUrl &url, int maxPixels);

    // The decoded picture when the cache holds it; a null image otherwise.
    QImage cachedImage(const QUrl &url, int maxPixels) const;
    // The picture at that size (longer side at most `maxPixels`); a null image when it cannot be
    // had. A load ends even when its waiters go away, and every waiter gets its result.
    QCoro::Task<QImage> image(QUrl url, int maxPixels);
    // For views that draw at once: the decoded picture when cached; otherwise starts its load
    // (unless one runs or it failed a short while ago) and returns a null image. changed() tells
    // when the load has ended.
    QImage request(const QUrl &url, int maxPixels);

    // Keeps the decoded `image` of `key` in memory until as many unpin() calls, whatever else is
    // decoded meanwhile: a view holds a pin on the picture it shows, so that another picture of
    // the same drawing never pushes it out (which would load it again, and then the other one).
    // Pinned pictures count against the cache's bytes, so the rest of the cache shrinks.
    void pin(const QString &key, const QImage &image);
    void unpin(const QString &key);

    // The bytes of the decoded pictures held in memory, the pinned ones included, and how many.
    qsizetype heldBytes() const { return m_decoded.totalCost() + m_pinnedBytes; }
    qsizetype heldCount() const { return m_decoded.size() + m_pinned.size(); }

    // How many addresses and sizes are remembered as failed, recently or not yet forgotten.
    qsizetype rememberedFailures() const { return m_failedAt.size(); }

Q_SIGNALS:
    // Loads have ended, with a picture or without: views that wait for one should draw again.
    // Emitted once per turn of the event loop however many loads ended.
    void changed();
    // A picture was refused for its size: a line for the player's log, once per address.
    void refused(const QString &text);

private:
    QFuture<QImage> startLoad(const QUrl &url, int maxPixels);
    QCoro::Task<void> load(QPromise<QImage> promise, QUrl url, int maxPixels);
    QCoro::Task<std::optional<QByteArray>> download(QUrl url);
    void rememberFailure(const QString &key);
    bool failedRecently(const QString &key) const;
    const QImage *decodedImage(const QString &key) const;
    void fitCacheBesidePins();
    void scheduleChanged();
    void nameRefusal(const QUrl &url, QSize announced);

    Settings m_settings;
    QNetworkAccessManager m_network;
    ResponseCache m_responses;
    QCache<QString, QImage> m_decoded;
    struct Pinned
    {
        QImage image;
        int count = 0;
    };
    QHash<QString, Pinned> m_pinned;
    qsizetype m_pinnedBytes = 0;
    QHash<QString, QFuture<QImage>> m_inFlight;
    using FailureMemory = QHash<QString, std::chrono::nanoseconds>;
    FailureMemory m_failedAt;
    std::optional<std::chrono::nanoseconds> m_failuresSweptAt;
    QSet<QString> m_namedRefusals;
    bool m_changePending = false;
};

} // namespace vorn
