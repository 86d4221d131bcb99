/*
 * Draws the picture, meter, tag, rating, checklist, date and button nodes that the builder table
 * points to. The builders read options from the node view, resolve data through its context for
 * the current row, and compose layout views from the result. They share the accent colours, and
 * both meter types share one drawing. A picture without an address and a badge without a date
 * return an empty view, which DefNodeView leaves without modifiers; a meter or rating without a
 * value is drawn as if the value were zero.
 */
#include "board/node/MediaNodes.h"

#include "board/image/RemoteImage.h"
#include "board/layout/DefImageFrame.h"
#include "board/layout/LucideIcon.h"
#include "board/node/NodeParts.h"
#include "engine/ColorNames.h"
#include "engine/ValueTexts.h"

namespace vorn {

namespace {

// The drawn sizes of pictures, in points: full-area pictures, framed ones and thumbnails.
constexpr double areaPicturePoints = 1920;
constexpr double framedPicturePoints = 440;
constexpr double thumbnailPoints = 120;

View picturePlaceholder()
{
    return Rectangle(secondaryLabelColor().opacity(0.15));
}

View fillingArea(const View &view)
{
    return view.frame(FlexibleFrame { .maxWidth = unbounded, .maxHeight = unbounded });
}

AppearanceColor accent(const DefNodeView &view)
{
    return schemeColor(view.ctx->def.accent, view.scheme);
}

AppearanceColor accentText(const DefNodeView &view)
{
    return schemeColor(view.ctx->def.accentText, view.scheme);
}

View sectionHeader(const QString &text)
{
    return Text(text)
        .font(Font::system(13, FontWeight::Semibold))
        .foregroundStyle(secondaryLabelColor())
        .padding(EdgeInsets { 6, 0, 0, 0 });
}

// A member that is missing and one that is not a text both come back empty, so callers need only
// one test.
std::optional<QString> memberText(const JSONValue &item, const char *name)
{
    const JSONValue *member = item.find(QString::fromLatin1(name));
    return member ? member->string() : std::nullopt;
}

View ingredientRow(const DefNodeView &view, const JSONValue &item)
{
    const std::optional<QString> section = memberText(item, "section");
    // An entry is a heading only if it has no "item"; one with both members is drawn as an
    // ingredient. checklistRow() differs, since there a "section" always wins.
    if (section && !item.find(QStringLiteral("item")))
        return sectionHeader(*section);
    // Aligned on the first baseline so that the bullet stays level with the first line when a long
    // text wraps.
    return HStack({ Text(QStringLiteral("\u2022")).foregroundStyle(secondaryLabelColor()),
                      Text(view.ctx->q.format.ingredientText(item)) })
        .alignment(VerticalAlignment::FirstTextBaseline)
        .spacing(8);
}

View checklistRow(const DefNodeView &view, const JSONValue &item)
{
    if (const std::optional<QString> section = memberText(item, "section"))
        return sectionHeader(*section);
    const JSONValue *doneValue = item.find(QStringLiteral("done"));
    // Only a JSON true counts as done. A missing member, a number or a text gives an empty
    // optional or another value, which does not equal true.
    const bool done = doneValue && doneValue->boolean() == true;
    // An entry may be a bare string, which is its own text and is not done, or an object with an
    // "item". An object without a text "item" still gets a row, with its icon and no words.
    const QString text
        = item.isString() ? item.string().value_or(QString()) : memberText(item, "item").value_or(QString());
    const View icon = LucideIcon { done ? QStringLiteral("circle-check") : QStringLiteral("circle"), 18, 1 }
                          .body()
                          .foregroundStyle(done ? accentText(view) : secondaryLabelColor());
    return HStack(
        { icon, Text(text).strikethrough(done).foregroundStyle(done ? secondaryLabelColor() : labelColor()) })
        .alignment(VerticalAlignment::Center)
        .spacing(8);
}

View progressNode(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const bool gauge = view.type() == u"Gauge";
    // A "value" that names no path becomes an empty path, so the lookups below need no separate
    // case.
    const QString path
        = ctx.sourcePath(view.key(QStringLiteral("value")), view.rowPointer()).value_or(QString());
    const std::optional<JSONValue> value = ctx.value(path, view.rowPointer());
    const ProgressRange range = progressRange(view);
    // A missing or non-numeric value counts as 0 and is then placed in the range like any other
    // number. In a gauge from 20 to 60 a value of 30 fills (30 - 20) / 40 = 0.25, while in one
    // from -10 to 10 a missing value fills half.
    const double fraction = progressFraction(value ? value->number().value_or(0) : 0, range);

    std::vector<View> rows;
    // An empty label adds no row at all, so no blank caption line is left above the bar.
    if (const QString label = ctx.resolveText(view.key(QStringLiteral("label")), view.rowPointer());
        !label.isEmpty())
        rows.push_back(
            Text(label).font(Font::style(TextStyle::Caption)).foregroundStyle(secondaryLabelColor()));
    // The bar brings its own padding because the stack around it has a spacing of 0.
    rows.push_back(ProgressBar { fraction, accent(view), 0.18, 0 }
                       .body()
                       .padding(EdgeInsets { 8, 0, 0, 0 })
                       .padding(EdgeInsets { 0, 0, 4, 0 }));
    if (gauge) {
        // The two spacers share the free width, which pushes the bounds to the ends and leaves the
        // value between them.
        rows.push_back(HStack(
            { Text(formatNumber(range.lower)), Spacer(), Text(ctx.displayText(path, view.rowPointer())),
                Spacer(), Text(formatNumber(range.upper)) })
                           .alignment(VerticalAlignment::Center)
                           .font(Font::style(TextStyle::Caption2))
                           .foregroundStyle(secondaryLabelColor()));
    }
    return VStack(std::move(rows))
        .alignment(HorizontalAlignment::Leading)
        .spacing(0)
        .frame(FlexibleFrame { .maxWidth = unbounded, .alignment = Alignment::leading() });
}

} // namespace

// Only the first address is drawn; the others count just for the badge. A "contentMode" selects
// the full-area form, which returns early, so the shape, size, thumbnail and badge options have no
// effect there.
View imageNode(const DefNodeView &view)
{
    const QStringList addresses = view.ctx->imageURLs(view.key(QStringLiteral("source")), view.rowPointer());
    if (addresses.isEmpty())
        return View();
    const QUrl first(addresses.first());
    if (const std::optional<QString> mode = view.text(QStringLiteral("contentMode"))) {
        // Any text other than "fit" means Fill, including unknown names.
        const ContentMode contentMode = *mode == u"fit" ? ContentMode::Fit : ContentMode::Fill;
        // The mode is captured by value so that the callback does not depend on a local of this
        // call.
        const RemoteImage picture { first, areaPicturePoints,
            [contentMode](const QImage &image) { return Image(image, contentMode); }, picturePlaceholder };
        // A picture in Fill mode can be larger than its area on one axis, so the overhang is cut
        // off.
        return fillingArea(picture.body()).clipped();
    }
    const bool thumb = view.boolean(QStringLiteral("x-thumb")) == true;
    const QString shape = view.text(QStringLiteral("shape")).value_or(QStringLiteral("square"));
    const RemoteImage picture { first, thumb ? thumbnailPoints : framedPicturePoints,
        [](const QImage &image) { return Image(image, ContentMode::Fill); }, picturePlaceholder };
    const double radius = thumb ? 8 : view.theme().smallCornerRadius();
    View framed = DefImageFrame { shape, thumb, view.beside, view.text(QStringLiteral("size")) }
                      .body(picture.body())
                      .clipShape(shape == u"circle" ? Shape::circle() : Shape::roundedRectangle(radius));
    // The badge is laid on after clipShape(). In the other order, a circle would cut away the
    // corner where the badge sits.
    if (const std::optional<View> badge = imageCountBadge(addresses.size()))
        framed = framed.overlay(*badge, Alignment::bottomTrailing());
    return framed;
}

View progressViewNode(const DefNodeView &view)
{
    return progressNode(view);
}

View gaugeNode(const DefNodeView &view)
{
    return progressNode(view);
}

View tagNode(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const std::optional<QString> tone = tagTone(view);
    AppearanceColor fill = accent(view);
    AppearanceColor ink = accentText(view);
    // Without a tone, or with "tint", both colours stay the board's accent.
    if (tone && *tone != u"tint") {
        // Fill and ink are looked up separately, so a tone that has only one of them keeps the
        // accent for the other.
        if (const std::optional<ColorPair> named = ColorNames::named(*tone, ctx.def.theme))
            fill = schemeColor(*named, view.scheme);
        if (const std::optional<ColorPair> named = ColorNames::textNamed(*tone, ctx.def.theme))
            ink = schemeColor(*named, view.scheme);
    }
    return VornChip { .text = ctx.resolveText(view.key(QStringLiteral("text")), view.rowPointer()),
        .color = fill,
        .ink = ink,
        .size = VornChip::Size::Small }
        .body()
        .fixedSize();
}

View ratingNode(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const QString path
        = ctx.sourcePath(view.key(QStringLiteral("value")), view.rowPointer()).value_or(QString());
    const std::optional<JSONValue> value = ctx.value(path, view.rowPointer());
    // ratingStars() stays within 0 to 5, so the count of pale stars below cannot go negative. A
    // value of 3.5 gives four filled stars and one pale; a missing value gives five pale ones.
    const int filled = ratingStars(value ? value->number().value_or(0) : 0);
    const QString star = QStringLiteral("\u2605");
    return HStack({ Text(star.repeated(filled)).foregroundStyle(accentText(view)),
                      Text(star.repeated(5 - filled)).foregroundStyle(secondaryLabelColor().opacity(0.55)) })
        .alignment(VerticalAlignment::Center)
        .spacing(1);
}

View checklistNode(const DefNodeView &view)
{
    const QString key = view.text(QStringLiteral("field")).value_or(QString());
    // Points into the row's own values, which the view's shared pointer keeps alive during this
    // call. It stays null without a row, for an unknown key or for a value that is no array, and
    // the list is then empty.
    const JSONValue::Array *items = nullptr;
    if (view.row) {
        auto found = view.row->values.find(key);
        if (found != view.row->values.end())
            items = found->second.array();
    }
    const std::optional<DefField> field = view.ctx->field(key, view.rowPointer());
    // The field's type decides the form of all rows at once; a key without a known field gets
    // checklist rows.
    const bool ingredients = field && field->type == DefFieldType::Ingredients;
    std::vector<View> rows;
    // The conditional yields a temporary copy of the array, which lives until the loop ends. A row
    // must therefore not keep a reference to its item.
    for (const JSONValue &item : items ? *items : JSONValue::Array {})
        rows.push_back(ingredients ? ingredientRow(view, item) : checklistRow(view, item));
    return VStack(std::move(rows)).alignment(HorizontalAlignment::Leading).spacing(ingredients ? 6 : 8);
}

View dateBadgeNode(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const std::optional<QDateTime> date = ctx.dateValue(view.key(QStringLiteral("value")), view.rowPointer());
    if (!date)
        return View();
    // The day depends on the time zone: 23:30 UTC on the 4th is already the 5th at UTC+2. So the
    // moment is converted before its day is read.
    const int day = date->toTimeZone(ctx.q.format.timeZone).date().day();
    return VornDateTile { ctx.q.format.monthLabel(*date), QString::number(day), accent(view),
        accentText(view) }
        .body();
}

View buttonNode(const DefNodeView &view)
{
    const JSONValue *action = view.key(QStringLiteral("action"));
    // A missing or non-object action becomes an empty object, and pressing the button then does
    // nothing.
    const JSONValue::Object actionObject
        = action && action->object() ? *action->object() : JSONValue::Object {};
    const View label = HStack(iconLabel(view, view.text(QStringLiteral("icon"))))
                           .alignment(VerticalAlignment::Center)
                           .spacing(6);
    const VornButtonStyle style { VornButtonStyle::Tinted { accent(view), accentText(view) }, false,
        brandAccent() };
    // The press comes after this call has returned, so the closure owns the action object and
    // shares the context and row. Capturing the view or a raw row pointer could leave it dangling.
    // The row may be null, which performAction() accepts.
    return style.button(label,
        [ctx = view.ctx, row = view.row, actionObject] { performAction(*ctx, row.get(), actionObject); });
}

} // namespace vorn
