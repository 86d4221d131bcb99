#pragma once

// The board renderer: board node trees (JSON from the server) drawn as views of the drawing
// engine (renderer/Renderer.h).
//
// A drawing starts from a fresh render context, built from a native deck or a live drawing:
//
//     if (auto rendered = renderContext(drawing)) {
//         View view = DefNodeView { drawing.tree, rendered->row, rendered->ctx, Appearance::Dark }.body();
//         ...
//     }
//
// DefNodeView expands presets, drops blank nodes, dispatches each node type to its builder and
// applies the shared modifiers (DefModifiers). The card player (DeckPlayer) and the live canvas
// (LiveCanvas) are the two places that start a drawing.

#include "board/animation/Animation.h"
#include "board/animation/CrossFade.h"
#include "board/context/DefContext.h"
#include "board/context/RenderContext.h"
#include "board/deck/DeckPlayer.h"
#include "board/deck/LiveCanvas.h"
#include "board/deck/Screenful.h"
#include "board/deck/StagedTree.h"
#include "board/deck/TemplatePadding.h"
#include "board/image/ImagePipeline.h"
#include "board/image/RemoteImage.h"
#include "board/image/RemoteImageStates.h"
#include "board/layout/DefGrid.h"
#include "board/layout/DefImageFrame.h"
#include "board/layout/DefTile.h"
#include "board/layout/LucideIcon.h"
#include "board/node/DefModifiers.h"
#include "board/node/DefNodeView.h"
#include "board/node/LinkOpener.h"
