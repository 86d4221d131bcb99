/*
 * Stacks two views whose opacities are closures over one animation. The weak pointer means the
 * views do not keep that animation alive.
 */
#include "board/animation/CrossFade.h"

namespace vorn {

View crossFade(const View &outgoing, const View &incoming, std::weak_ptr<const Animation> fade)
{
    const auto share = [fade = std::move(fade)] {
        const std::shared_ptr<const Animation> running = fade.lock();
        return running ? running->value() : 1.0;
    };
    return incoming.opacity(share).background(outgoing.opacity([share] { return 1 - share(); }));
}

} // namespace vorn
