#pragma once

#include "board/animation/Animation.h"
#include "protocol/CancellationToken.h"

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <map>
#include <memory>
#include <qcoro/qcorotask.h>

namespace vorn {

class ImagePipeline;

// What the remote pictures of one drawing keep from one tree of it to the next, place by place
// (a place is the n-th picture the tree lays out): the picture the place shows, the load of its
// address and the fade of a picture that arrives after its placeholder. A place keeps showing its
// picture while a new address loads, and pins it in the pipeline while it shows it. The card
// player keeps one for the card on show, and the native screen one for a live session; the tree
// (StagedTree) hands it down the environment under `environmentKey`. Pictures drawn without one
// keep nothing. Main thread.
class RemoteImageStates : public QObject
{
    Q_OBJECT

public:
    static inline const QString environmentKey = QStringLiteral("remoteImageStates");
    static constexpr std::chrono::milliseconds fadeIn { 200 };

    // What a place draws: its picture (null: the placeholder) and, while the picture fades in
    // over the placeholder, the fade.
    struct Shown
    {
        QImage image;
        std::weak_ptr<const Animation> fade;
    };

    explicit RemoteImageStates(Clock &clock, QObject *parent = nullptr);
    ~RemoteImageStates() override;

    // Called by the builder of a new tree of the drawing, as it builds it: places are counted
    // from the first again, and those the last tree did not reach are let go.
    void startTree();
    // The place of the next picture that the tree builds.
    int nextPlace();
    // What `place` draws for `url` at `maxPixels`. A picture the pipeline holds already shows at
    // once; otherwise its load starts, and the pipeline's changed() tells when it has ended.
    Shown show(int place, ImagePipeline &pipeline, const QUrl &url, int maxPixels);
    // Whether a picture is fading in.
    bool fading() const;

Q_SIGNALS:
    // A fade moved: the drawing should be painted again.
    void frame();

private:
    struct Place;

    Place &placeAt(int place);
    void keep(Place &place, const QImage &image);
    QCoro::Task<void> load(Place &place, QUrl url, int maxPixels, CancellationToken cancel);

    Clock &m_clock;
    std::map<int, std::unique_ptr<Place>> m_places;
    int m_nextPlace = 0;
};

} // namespace vorn

Q_DECLARE_METATYPE(std::shared_ptr<vorn::RemoteImageStates>)
