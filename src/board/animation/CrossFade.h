#pragma once

#include "board/animation/Animation.h"
#include "renderer/view/View.h"

#include <memory>

namespace vorn {

// `incoming` fading in over `outgoing`, which fades out, as far as `fade` has run when painted:
// each frame of the fade only paints the two again. With the fade gone, `incoming` alone. Laid
// out as `incoming`; `outgoing` is offered its size behind it.
View crossFade(const View &outgoing, const View &incoming, std::weak_ptr<const Animation> fade);

} // namespace vorn
