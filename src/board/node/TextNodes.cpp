/*
 * Draws plain texts, a row's long body and times. The wording is settled first, from the context
 * or the row, and is then drawn as Markdown or as written in a font chosen by the node or fixed
 * here.
 */
#include "board/node/TextNodes.h"

#include "engine/Mustache.h"

namespace vorn {

namespace {

constexpr double bodySize = 17;

// A text is Markdown only when it is exactly one variable of a multiline field: everything
// else, literal texts included, is drawn as written.
bool isMarkdown(const DefNodeView &view)
{
    const std::optional<QString> path = Mustache::barePath(view.text(QStringLiteral("text")));
    if (!path)
        return false;
    const std::optional<DefField> field = view.ctx->field(*path, view.rowPointer());
    return field && field->multiline;
}

} // namespace

View textNode(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    // Joining works on the raw text of the node, with a missing one read as empty; otherwise the
    // context resolves the key itself.
    const QString text = view.boolean(QStringLiteral("x-join")) == true
        ? ctx.joinedText(view.text(QStringLiteral("text")).value_or(QString()), view.rowPointer())
        : ctx.resolveText(view.key(QStringLiteral("text")), view.rowPointer());
    // The test looks at the node's text, not at the resolved one, so marks in the data of a
    // single-line field stay visible.
    const TextView drawn = isMarkdown(view) ? Text(inlineMarkdown(text)) : Text(text);
    return drawn.font(view.fontFor(TextStyle::Body));
}

View bodyNode(const DefNodeView &view)
{
    // Read straight from the row, not through a key of the node. Without a row the text is empty.
    const std::optional<JSONValue> body = view.row ? view.row->value(QStringLiteral("body")) : std::nullopt;
    const QString text = body ? body->string().value_or(QString()) : QString();
    // If the font cannot be registered, the system font takes over at the same size.
    const Font font
        = registerResourceFont() ? Font::custom(readingFontFamily(), bodySize) : Font::system(bodySize);
    return Text(inlineMarkdown(text)).font(font);
}

View timeNode(const DefNodeView &view)
{
    const DefContext &ctx = *view.ctx;
    const std::optional<QDateTime> date = ctx.dateValue(view.key(QStringLiteral("value")), view.rowPointer());
    if (!date)
        return View();
    QString text = ctx.q.format.timeLabel(*date);
    if (view.boolean(QStringLiteral("withDate")) == true)
        text = ctx.q.format.dayLabel(*date) + u" · " + text;
    return Text(text).font(view.fontFor(TextStyle::Body)).lineLimit(1).fixedSize();
}

} // namespace vorn
