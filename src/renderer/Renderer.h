#pragma once

// The drawing engine of the player: every screen, node view, chart and live picture is a tree
// of views laid out and painted by it.
//
// Building a tree. Views are values; builders make leaves and containers, and modifiers wrap a
// view and return the wrapper, read from the inside out:
//
//     View card = VStack({ Text(title).font(Font::style(TextStyle::Headline)).lineLimit(1),
//                          HStack({ VornChip { .text = tag, .size = VornChip::Size::Small }.body(),
//                                   Spacer(), Text(when).foregroundStyle(secondaryLabelColor()) }) })
//                     .alignment(HorizontalAlignment::Leading)
//                     .spacing(6)
//                     .padding(12);
//     View screen = VornCardSurface { .radius = 22 }.body(card).padding(24);
//
// Layout. A parent offers each child a size per axis (a length, nothing for "your ideal", 0 for
// "your minimum", `unbounded` for "your maximum"); the child answers the size it takes; the
// parent then places it. Stacks share their length by layout priority, then least flexible
// child first, spacers last; frames, padding, fixed sizes, overlays and backgrounds follow the
// same protocol; Grid lays rows and columns, and a `Layout` subclass (see FlowLayout) adds a
// container of its own. Each view
// is measured at most once per distinct offer in a layout pass. Lengths that are negative or
// not finite (from a board definition, say) are taken as 0 or as no bound.
//
// Text. Text(QString) draws its text verbatim (all server text); Text(inlineMarkdown(s)) draws
// inline Markdown. Text wraps at words to its width, stops at the line limit or the offered
// height with "…" at the end in reading order, and shrinks first when a minimum scale factor is
// set; laying it out takes time in proportion to its length. Its lines are the engine's own
// wrapping (QTextLayout), in both directions: they break, order, measure and draw as the engine's,
// but that a line is as wide as the engine draws it. System fonts are drawn in
// Environment::fontFamilies (empty: Qt's default family).
//
// The environment (appearance, foreground colour, font, line limit, card fill, font families,
// the device pixel ratio of the window, named flags) is handed down the tree; modifiers change it
// for their content, and EnvironmentReader / GeometryReader build content from the environment
// or the given size.
//
// Leaves besides text and shapes: Image (bitmaps, fit or fill), VectorImage (SVG, optionally
// drawn as a template in the foreground colour), SymbolImage (named symbols from a provider) and
// Canvas (free drawing, for charts).
//
// Fades. opacity() and scaleEffect() also take a function that is read each time the view is
// painted, and flattened() paints its content once into a picture that later paints copy until a
// layout places something in it anew (LayerPicture draws such a picture again after its tree is
// gone): a frame of a fade then only paints the laid-out tree again, blending pictures, and never
// builds or lays out a tree.
//
// Drawing. renderImage() lays out and paints into a QImage (the live picture paints at scale 1);
// layoutView() and paintView() do the two steps on any QPainter at a scale factor (the native
// screen scales a fixed-size tree to its window). RenderHost (renderer/host/RenderHost.h, in the
// vorn_renderer_widget library) shows a tree in a widget and routes clicks and keys to onTap,
// onKeyPress and Button views. After a layout, View::frame() gives a view's rectangle.

#include "renderer/core/Color.h"
#include "renderer/core/Environment.h"
#include "renderer/core/Font.h"
#include "renderer/core/Geometry.h"
#include "renderer/core/Shape.h"
#include "renderer/kit/Components.h"
#include "renderer/kit/FlowLayout.h"
#include "renderer/kit/FontResolution.h"
#include "renderer/kit/KitColors.h"
#include "renderer/kit/ResourceFont.h"
#include "renderer/kit/SymbolImage.h"
#include "renderer/kit/VornButtonStyle.h"
#include "renderer/kit/VornCardSurface.h"
#include "renderer/kit/VornChip.h"
#include "renderer/kit/VornColors.h"
#include "renderer/kit/VornDateTile.h"
#include "renderer/kit/VornEmptyState.h"
#include "renderer/text/AttributedText.h"
#include "renderer/text/InlineMarkdown.h"
#include "renderer/view/Stack.h"
#include "renderer/view/TextView.h"
#include "renderer/view/View.h"
#include "renderer/view/ViewBuilders.h"
#include "renderer/view/ViewRendering.h"
