/*
 * Turns a deck or a live drawing into the context its views draw with. Both overloads parse the
 * definition first and give up when it does not read, then build the rows, hand one copy to
 * makeContext for queries and keep another behind a shared pointer for the views. The results
 * expose context and rows as const, so a drawing reads them without changing what other views
 * share.
 */
#include "board/context/RenderContext.h"

#include <QTimeZone>

namespace vorn {

namespace {

std::shared_ptr<DefContext> makeContext(BoardDefinition def, std::vector<DefRow> notes,
    JSONValue::Object board, const QTimeZone &zone, QDateTime asOf)
{
    auto ctx = std::make_shared<DefContext>();
    // Copied before def is moved into the context below; in the other order the model would come
    // from a moved-from definition.
    ctx->q.model = def.model;
    ctx->q.notes = std::move(notes);
    ctx->q.board = std::move(board);
    ctx->q.format = DefFormat::current(zone);
    ctx->q.asOf = std::move(asOf);
    ctx->def = std::move(def);
    return ctx;
}

QTimeZone deckZone(const std::optional<QString> &name)
{
    if (name) {
        const QByteArray id = name->toUtf8();
        if (QTimeZone::isTimeZoneIdAvailable(id))
            return QTimeZone(id);
    }
    return QTimeZone::systemTimeZone();
}

} // namespace

std::shared_ptr<const DefRow> DeckRenderContext::rowAt(std::size_t index) const
{
    // A missing list or an index past the end gives null, so the result needs a test before use.
    if (!rows || index >= rows->size())
        return nullptr;
    // Shares ownership of the whole list, so the row lives as long as a view holds it.
    return std::shared_ptr<const DefRow>(rows, &(*rows)[index]);
}

std::optional<DeckRenderContext> renderContext(const NativeDeck &deck, const QDateTime &asOf)
{
    if (!deck.definition)
        return std::nullopt;
    std::optional<BoardDefinition> def = BoardDefinition::fromJSON(*deck.definition);
    if (!def || !deck.cards)
        return std::nullopt;
    std::vector<DefRow> rows;
    rows.reserve(deck.cards->size());
    for (const NativeDeck::Card &card : *deck.cards) {
        DefRow row;
        row.id = card.id;
        row.source = DefRow::Source::notes;
        row.values = card.values;
        // Read before the push, so the first card gets 0 and the index equals the row's place in
        // the list.
        row.index = qint64(rows.size());
        rows.push_back(std::move(row));
    }
    // The rows go in by copy because the return statement moves the same vector into the shared
    // list behind rowAt.
    std::shared_ptr<DefContext> ctx = makeContext(std::move(*def), rows,
        deck.boardValues.value_or(JSONValue::Object {}), deckZone(deck.timeZone), asOf);
    return DeckRenderContext { std::move(ctx), std::make_shared<const std::vector<DefRow>>(std::move(rows)) };
}

std::optional<LiveRenderContext> renderContext(const LiveDrawing &drawing, const QDateTime &asOf)
{
    std::optional<BoardDefinition> def = BoardDefinition::fromJSON(drawing.definition);
    if (!def)
        return std::nullopt;
    DefRow row;
    row.id = QStringLiteral("live");
    row.source = DefRow::Source::notes;
    std::shared_ptr<DefContext> ctx
        = makeContext(std::move(*def), { row }, JSONValue::Object {}, QTimeZone::systemTimeZone(), asOf);
    return LiveRenderContext { std::move(ctx), std::make_shared<const DefRow>(std::move(row)) };
}

} // namespace vorn
