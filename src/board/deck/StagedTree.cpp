#include "board/deck/StagedTree.h"

#include "board/deck/TemplatePadding.h"
#include "board/image/RemoteImage.h"
#include "board/image/RemoteImageStates.h"
#include "renderer/view/ViewBuilders.h"

namespace vorn {

View StagedTree::body() const
{
    // A new tree of the drawing: its pictures take their places from the first again.
    if (pictures)
        pictures->startTree();
    View drawn = root.body();
    std::function<bool()> fading;
    if (pictures) {
        drawn = drawn.environment(RemoteImageStates::environmentKey, QVariant::fromValue(pictures));
        fading = [states = std::weak_ptr(pictures)] {
            const auto held = states.lock();
            return held && held->fading();
        };
    }
    drawn = drawn.padding(templatePadding(root.node))
                .frame(stage.width(), stage.height(), Alignment::topLeading());
    if (background)
        drawn = drawn.background(Rectangle(AppearanceColor(*background)));
    // Laid out once at the stage's size, then scaled and kept as one picture, which a fade only
    // blends; pictures inside are decoded for the pixels the scaled stage covers on the screen,
    // and paint it again while they fade in.
    const double s = scale;
    return drawn.clipped()
        .transformEnvironment([s](Environment &environment) {
            environment.values.insert_or_assign(
                RemoteImage::displayScaleKey, s * environment.devicePixelRatio);
        })
        .scaleEffect(s)
        .frame(stage.width() * s, stage.height() * s)
        .flattened(picture, std::move(fading));
}

} // namespace vorn
