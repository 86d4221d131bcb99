/*
 * Builds the placeholder for an empty view, either as a single line or as a centred column of
 * icon, title, message and button. Apart from the title, each part of the column appears only when
 * its field is set.
 */
#include "renderer/kit/VornEmptyState.h"

#include "renderer/kit/KitColors.h"
#include "renderer/kit/SymbolImage.h"
#include "renderer/kit/VornButtonStyle.h"
#include "renderer/kit/VornColors.h"
#include "renderer/view/ViewBuilders.h"

namespace vorn {

namespace {

View iconTile(const VornEmptyState::Icon &icon, const AppearanceColor &tint)
{
    View glyph;
    // The variant has two alternatives, so once Emoji is ruled out, getting Symbol succeeds.
    if (const auto *emoji = std::get_if<VornEmptyState::Emoji>(&icon))
        glyph = Text(emoji->text).font(Font::system(34, FontWeight::Bold));
    else
        glyph
            = SymbolImage(std::get<VornEmptyState::Symbol>(icon).name, 28).foregroundStyle(readableInk(tint));
    return glyph.frame(72.0, 72.0).background(RoundedRectangle(22, tint.opacity(0.15)));
}

} // namespace

View VornEmptyState::body() const
{
    // The compact form returns early: icon, message and action are ignored even when set.
    if (compact) {
        return Text(title)
            .font(Font::system(13))
            .foregroundStyle(secondaryLabelColor())
            .frame(FlexibleFrame { .maxWidth = unbounded, .alignment = Alignment::leading() });
    }
    std::vector<View> column;
    if (icon)
        column.push_back(iconTile(*icon, tint));
    column.push_back(Text(title).font(Font::system(19, FontWeight::Semibold)).foregroundStyle(labelColor()));
    if (message)
        column.push_back(Text(*message).font(Font::system(14)).foregroundStyle(secondaryLabelColor()));
    // Both halves are needed: a title without an action, or an empty action with a title, shows no
    // button.
    if (actionTitle && action) {
        const VornButtonStyle style { VornButtonStyle::Primary {}, false, brandAccent() };
        column.push_back(style.button(Text(*actionTitle), action).padding(EdgeInsets { 4, 0, 0, 0 }));
    }
    // The inner frame caps the column at 420 including its padding, and the outer one then spans
    // the whole offer. As a single frame the two maximum widths could not both hold.
    return VStack(std::move(column))
        .spacing(12)
        .multilineTextAlignment(HorizontalAlignment::Center)
        .padding(EdgeInsets::horizontal(32))
        .frame(FlexibleFrame { .maxWidth = 420 })
        .frame(FlexibleFrame { .maxWidth = unbounded, .maxHeight = unbounded });
}

} // namespace vorn
