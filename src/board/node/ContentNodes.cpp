/*
 * Builds the views of nodes that frame other nodes or pair a text with something: a section, a
 * box, a label, a link, a value with its caption. Each function takes its texts from the node's
 * keys, resolved against the view's row, and assembles them from stacks. Header, footer and box
 * title are left out when they resolve to nothing, so they leave no gap.
 */
#include "board/node/ContentNodes.h"

#include "board/layout/DefTile.h"
#include "board/layout/LucideIcon.h"
#include "board/node/LinkOpener.h"
#include "board/node/NodeParts.h"

namespace vorn {

namespace {

// The text of one of the node's keys for the view's row; the row pointer is passed on as the view
// gives it.
QString resolved(const DefNodeView &view, const char *key)
{
    return view.ctx->resolveText(view.key(QString::fromLatin1(key)), view.rowPointer());
}

View fullWidthLeading(const View &view)
{
    return view.frame(FlexibleFrame { .maxWidth = unbounded, .alignment = Alignment::leading() });
}

} // namespace

View sectionNode(const DefNodeView &view)
{
    std::vector<View> parts;
    if (const QString header = resolved(view, "header"); !header.isEmpty()) {
        parts.push_back(Text(header)
                            .font(Font::system(17, FontWeight::Semibold))
                            .padding(EdgeInsets { 8, 0, 0, 0 })
                            .padding(EdgeInsets::horizontal(4)));
    }
    // The children have a stack of their own, so their spacing follows the density while the
    // header and footer keep a fixed 6 points from them.
    parts.push_back(
        VStack(view.stackChildren()).alignment(HorizontalAlignment::Leading).spacing(8 * view.density()));
    if (const QString footer = resolved(view, "footer"); !footer.isEmpty()) {
        parts.push_back(Text(footer)
                            .font(Font::style(TextStyle::Caption))
                            .foregroundStyle(secondaryLabelColor())
                            .padding(EdgeInsets::horizontal(4)));
    }
    return fullWidthLeading(VStack(std::move(parts)).alignment(HorizontalAlignment::Leading).spacing(6));
}

View groupBoxNode(const DefNodeView &view)
{
    std::vector<View> parts;
    if (const QString label = resolved(view, "label"); !label.isEmpty())
        parts.push_back(WidgetTitle { label }.body());
    // Title and children share one stack, so the gap below the title is the same as between
    // children.
    for (View &child : view.stackChildren())
        parts.push_back(std::move(child));
    const View content
        = VStack(std::move(parts)).alignment(HorizontalAlignment::Leading).spacing(8 * view.density());
    // In a grid cell `fillsCell` is set, and the box grows to the height of its row.
    return DefTile { *view.ctx, view.fillsCell }.body(content);
}

View labelNode(const DefNodeView &view)
{
    std::optional<QString> icon = view.text(QStringLiteral("icon"));
    // Only this exact placeholder is looked up here. A kind without an icon, or with one that is
    // no string, leaves the label without an icon name; any other text goes on to `iconLabel`
    // unchanged.
    if (icon == u"{{kind.icon}}") {
        const std::optional<JSONValue> kindIcon
            = view.ctx->value(QStringLiteral("kind.icon"), view.rowPointer());
        icon = kindIcon ? kindIcon->string() : std::nullopt;
    }
    return HStack(iconLabel(view, icon))
        .alignment(VerticalAlignment::Center)
        .spacing(4)
        .font(view.fontFor(TextStyle::Body))
        .fixedSize();
}

View linkNode(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const QString path
        = ctx.sourcePath(view.key(QStringLiteral("destination")), view.rowPointer()).value_or(QString());
    const std::optional<JSONValue> value = ctx.value(path, view.rowPointer());
    const std::optional<QString> text = value ? value->string() : std::nullopt;
    const std::optional<QUrl> address = text ? linkAddress(*text) : std::nullopt;
    // A missing value, one that is no string and a string that makes no address all end here,
    // before a button without a target is built.
    if (!address)
        return View();
    const View label = HStack(
        { Text(resolved(view, "title")), LucideIcon { QStringLiteral("external-link"), 13, 1 }.body() })
                           .alignment(VerticalAlignment::Center)
                           .spacing(4)
                           .foregroundStyle(schemeColor(ctx.def.accentText, view.scheme));
    // The address is copied into the action, which runs on a later click, when the locals of this
    // function are gone.
    return Button(label, [url = *address] { openLink(url); }).font(view.fontFor(TextStyle::Body));
}

View labeledContentNode(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const std::optional<DefField> asked = ctx.askField(view.key(QStringLiteral("value")), view.rowPointer());
    View value;
    // Asking needs a row to ask about, so without one the value is shown as text even if the field
    // could be asked for.
    if (asked && view.row) {
        // `ctx`, the row and the field are captured as copies from the view, because the local
        // `ctx` is only a reference.
        const auto action = [ctx = view.ctx, row = view.row, field = *asked] { ctx->ask(*row, field); };
        // The whole title is lowered: "Shoe Size" reads "Add your shoe size".
        value = Button(Text(QStringLiteral("Add your ") + asked->title.toLower()), action)
                    .foregroundStyle(schemeColor(ctx.def.accentText, view.scheme));
    } else {
        value = Text(resolved(view, "value")).multilineTextAlignment(HorizontalAlignment::Trailing);
    }
    return HStack({ Text(resolved(view, "label")).foregroundStyle(secondaryLabelColor()), Spacer(8), value })
        .alignment(VerticalAlignment::FirstTextBaseline)
        .spacing(12)
        .font(view.fontFor(TextStyle::Callout))
        .padding(EdgeInsets::vertical(6));
}

} // namespace vorn
