#include "board/image/RemoteImageStates.h"

#include "board/image/ImagePipeline.h"

#include <algorithm>

namespace vorn {

struct RemoteImageStates::Place
{
    QPointer<ImagePipeline> pipeline;
    // The key of the address and size last asked for.
    QString key;
    // The picture shown, and the key it is pinned under.
    QImage loaded;
    QString pinned;
    // The placeholder has been drawn since the key was asked for, so its picture fades in.
    bool placeholderShown = false;
    bool reached = true;
    std::shared_ptr<Animation> fade;
    std::unique_ptr<CancellationSource> loading;

    ~Place()
    {
        if (loading)
            loading->cancel();
        unpin();
    }

    // Lets go of the pin on the picture shown, in the pipeline that holds it.
    void unpin()
    {
        if (pipeline && !pinned.isEmpty())
            pipeline->unpin(pinned);
        pinned.clear();
    }
};

RemoteImageStates::RemoteImageStates(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

RemoteImageStates::~RemoteImageStates() = default;

void RemoteImageStates::startTree()
{
    std::erase_if(m_places, [](const auto &place) { return !place.second->reached; });
    for (auto &[number, place] : m_places)
        place->reached = false;
    m_nextPlace = 0;
}

int RemoteImageStates::nextPlace()
{
    return m_nextPlace++;
}

RemoteImageStates::Place &RemoteImageStates::placeAt(int number)
{
    std::unique_ptr<Place> &place = m_places[number];
    if (!place) {
        place = std::make_unique<Place>();
        place->fade = std::make_shared<Animation>(m_clock);
        connect(place->fade.get(), &Animation::frame, this, &RemoteImageStates::frame);
    }
    place->reached = true;
    return *place;
}

RemoteImageStates::Shown RemoteImageStates::show(
    int number, ImagePipeline &pipeline, const QUrl &url, int maxPixels)
{
    Place &place = placeAt(number);
    const QString key = ImagePipeline::key(url, maxPixels);
    if (place.key != key || place.pipeline != &pipeline) {
        // A pin belongs to the pipeline it was taken in; the picture stays on show unpinned
        // until the new pipeline gives one.
        if (place.pipeline != &pipeline) {
            place.unpin();
            place.pipeline = &pipeline;
        }
        place.key = key;
        place.placeholderShown = false;
        if (place.loading)
            place.loading->cancel();
        place.loading.reset();
        // A picture the pipeline holds is simply shown; otherwise the place keeps its picture
        // until the load of the new one ends.
        if (const QImage cached = pipeline.cachedImage(url, maxPixels); !cached.isNull()) {
            keep(place, cached);
        } else {
            place.loading = std::make_unique<CancellationSource>();
            load(place, url, maxPixels, place.loading->token());
        }
    }
    if (place.loaded.isNull())
        place.placeholderShown = true;
    return { place.loaded, place.fade->running() ? place.fade : std::weak_ptr<const Animation>() };
}

bool RemoteImageStates::fading() const
{
    return std::any_of(
        m_places.begin(), m_places.end(), [](const auto &place) { return place.second->fade->running(); });
}

void RemoteImageStates::keep(Place &place, const QImage &image)
{
    // Pinned before the old pin goes, so that a picture kept under the same key never leaves.
    const bool pinning = place.pipeline && !image.isNull();
    if (pinning)
        place.pipeline->pin(place.key, image);
    place.unpin();
    if (pinning)
        place.pinned = place.key;
    place.loaded = image;
}

QCoro::Task<void> RemoteImageStates::load(Place &place, QUrl url, int maxPixels, CancellationToken cancel)
{
    // A place that goes away cancels its load first; the states going away end it too.
    QPointer<RemoteImageStates> self(this);
    QPointer<ImagePipeline> pipeline = place.pipeline;
    const QImage image = co_await pipeline->image(url, maxPixels);
    if (!self || !pipeline || cancel.isCancelled())
        co_return;
    place.loading.reset();
    keep(place, image);
    if (place.placeholderShown && !image.isNull())
        place.fade->start(Animation::easeOut(fadeIn));
}

} // namespace vorn
