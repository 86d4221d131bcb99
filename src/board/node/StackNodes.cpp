/*
 * Maps the container and spacing nodes onto the layout engine's stacks, grid, divider and spacer.
 * The stacks receive finished views from stackChildren(), while the grid receives the child nodes
 * themselves together with the parent view.
 */
#include "board/node/StackNodes.h"

#include "board/layout/DefGrid.h"

namespace vorn {

namespace {

// A scrim darkens the bottom of a stack laid over a picture, so white text reads on it.
View scrim()
{
    return Rectangle(LinearGradient { { { AppearanceColor(QColor(0, 0, 0, 0)), 0 },
                                          { AppearanceColor(QColor::fromRgbF(0, 0, 0, 0.65f)), 1 } },
        UnitPoint::top(), UnitPoint::bottom() });
}

} // namespace

View vStackNode(const DefNodeView &view)
{
    const HorizontalAlignment alignment = view.horizontalAlignment();
    View stack = VStack(view.stackChildren()).alignment(alignment).spacing(view.spacing());
    if (view.boolean(QStringLiteral("x-scrim")) != true)
        return stack;
    // The stack is widened before the scrim goes behind it, so the dark area spans the full width
    // and not just the text. The alignment is given again because the wider frame would otherwise
    // place the stack by its own rule.
    return stack
        .frame(FlexibleFrame { .maxWidth = unbounded, .alignment = { alignment, VerticalAlignment::Center } })
        .background(scrim())
        .foregroundStyle(AppearanceColor(Qt::white));
}

View zStackNode(const DefNodeView &view)
{
    // Clipping follows the frame, so children are cut at the full area.
    return ZStack(view.stackChildren(), view.frameAlignment())
        .frame(FlexibleFrame { .maxWidth = unbounded, .maxHeight = unbounded })
        .clipped();
}

View hStackNode(const DefNodeView &view)
{
    return HStack(view.stackChildren()).alignment(view.verticalAlignment()).spacing(view.spacing());
}

View gridNode(const DefNodeView &view)
{
    return DefGrid { view.number(QStringLiteral("minimum")).value_or(DefGrid::defaultMinimum), view.spacing(),
        view.children(), view }
        .body();
}

View dividerNode(const DefNodeView &)
{
    return Divider();
}

View spacerNode(const DefNodeView &)
{
    return Spacer(0);
}

} // namespace vorn
