/*
 * Styles a button from its kind: foreground() and fill() choose the colours, makeBody() applies
 * them to a label, and button() hands makeBody() to the button as its look for each pressed state.
 */
#include "renderer/kit/VornButtonStyle.h"

#include "renderer/kit/KitColors.h"
#include "renderer/kit/VornColors.h"
#include "renderer/view/ViewBuilders.h"

namespace vorn {

AppearanceColor VornButtonStyle::foreground() const
{
    // An ink given with the tint wins; otherwise one is mixed from the tint.
    if (const auto *tinted = std::get_if<Tinted>(&kind))
        return tinted->ink ? *tinted->ink : readableInk(tinted->tint);
    if (std::holds_alternative<Primary>(kind))
        return onBrandAccent();
    return labelColor();
}

AppearanceColor VornButtonStyle::fill() const
{
    if (const auto *tinted = std::get_if<Tinted>(&kind))
        return tinted->tint.opacity(0.15);
    if (std::holds_alternative<Primary>(kind))
        return color;
    return secondaryFill();
}

View VornButtonStyle::makeBody(const View &label, bool pressed) const
{
    FlexibleFrame frame;
    // Unbounded takes all the width offered; with no maximum the capsule hugs its label. The
    // capsule is added after padding and frame, so it covers both.
    frame.maxWidth = fullWidth ? std::optional<double>(unbounded) : std::nullopt;
    frame.minHeight = fullWidth ? 50 : 36;
    return label.font(Font::system(fullWidth ? 16 : 14, FontWeight::Semibold))
        .lineLimit(1)
        .padding(EdgeInsets::horizontal(16))
        .frame(frame)
        .foregroundStyle(foreground())
        .background(Capsule(fill()))
        .opacity(pressed ? 0.75 : 1);
}

View VornButtonStyle::button(const View &label, std::function<void()> action) const
{
    // Copied because the closure is kept by the button and may outlive this style.
    const VornButtonStyle style = *this;
    return Button(label, std::move(action),
        [style](const View &content, bool pressed) { return style.makeBody(content, pressed); });
}

} // namespace vorn
