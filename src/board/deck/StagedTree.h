#pragma once

#include "board/node/DefNodeView.h"
#include "renderer/view/View.h"

#include <QColor>
#include <QSizeF>
#include <memory>
#include <optional>

namespace vorn {

class RemoteImageStates;
struct Layer;

// A node tree on a stage of fixed design size, scaled to the space it is shown in: a card of the
// card player, and the drawing of the live canvas. The tree is inset by templatePadding(), laid
// out at the stage's size from its top-leading corner, cut at the stage's edge, scaled about its
// centre and flattened into one picture. Pictures inside are decoded for the device pixels they
// cover: the stage's scale times the device pixel ratio that the environment carries.
struct StagedTree
{
    DefNodeView root;
    QSizeF stage;
    double scale = 1;
    // Laid behind the tree, inside the stage's edge; none leaves the stage clear.
    std::optional<QColor> background = std::nullopt;
    // What the tree's pictures keep from one tree of the drawing to the next; without it they
    // keep nothing.
    std::shared_ptr<RemoteImageStates> pictures = nullptr;
    // Receives each picture the stage is flattened into (see View::flattened).
    std::shared_ptr<Layer> picture = nullptr;

    // Builds a new tree of the drawing, and starts it in `pictures`.
    View body() const;
};

} // namespace vorn
