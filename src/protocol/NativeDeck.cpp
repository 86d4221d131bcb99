#include "protocol/NativeDeck.h"

#include "protocol/KeyedReader.h"

namespace vorn {

namespace {

Result<NativeDeck::Board, QString> readBoard(const JSONValue &value, const QString &path)
{
    KeyedReader in(value, path);
    NativeDeck::Board board;
    board.id = in.text(QStringLiteral("id"));
    board.name = in.text(QStringLiteral("name"));
    return in.finish(std::move(board));
}

Result<NativeDeck::Canvas, QString> readCanvas(const JSONValue &value, const QString &path)
{
    KeyedReader in(value, path);
    NativeDeck::Canvas canvas;
    canvas.width = in.number(QStringLiteral("width"));
    canvas.height = in.number(QStringLiteral("height"));
    return in.finish(canvas);
}

Result<NativeDeck::Card, QString> readCard(const JSONValue &value, const QString &path)
{
    KeyedReader in(value, path);
    NativeDeck::Card card;
    card.id = in.text(QStringLiteral("id"));
    card.seconds = in.number(QStringLiteral("seconds"));
    card.templateName = in.text(QStringLiteral("template"));
    card.values = in.object(QStringLiteral("values"));
    return in.finish(std::move(card));
}

Result<NativeDeck::Step, QString> readStep(const JSONValue &value, const QString &path)
{
    KeyedReader in(value, path);
    NativeDeck::Step step;
    step.id = in.text(QStringLiteral("id"));
    step.at = in.text(QStringLiteral("at"));
    step.step = in.text(QStringLiteral("step"));
    step.detail = in.optionalText(QStringLiteral("detail"));
    step.course = in.optionalText(QStringLiteral("course"));
    step.tag = in.optionalText(QStringLiteral("tag"));
    step.done = in.boolean(QStringLiteral("done"));
    return in.finish(std::move(step));
}

Result<NativeDeck::Kitchen, QString> readKitchen(const JSONValue &value, const QString &path)
{
    KeyedReader in(value, path);
    NativeDeck::Kitchen kitchen;
    kitchen.serveAt = in.optionalText(QStringLiteral("serve_at"));
    kitchen.guests = in.optionalInteger(QStringLiteral("guests"));
    kitchen.steps = in.list(QStringLiteral("steps"), readStep);
    return in.finish(std::move(kitchen));
}

} // namespace

Result<NativeDeck, QString> NativeDeck::read(const JSONValue &document)
{
    KeyedReader in(document);
    NativeDeck deck;
    deck.state = in.text(QStringLiteral("state"));
    deck.form = in.optionalText(QStringLiteral("form"));
    deck.module = in.optionalText(QStringLiteral("module"));
    deck.board = in.optionalRecord(QStringLiteral("board"), readBoard);
    deck.mode = in.optionalText(QStringLiteral("mode"));
    deck.clock = in.optionalBoolean(QStringLiteral("clock"));
    deck.dots = in.optionalBoolean(QStringLiteral("dots"));
    deck.timeZone = in.optionalText(QStringLiteral("time_zone"));
    deck.version = in.optionalText(QStringLiteral("version"));
    deck.canvas = in.optionalRecord(QStringLiteral("canvas"), readCanvas);
    deck.definition = in.optionalValue(QStringLiteral("definition"));
    deck.boardValues = in.optionalObject(QStringLiteral("board_values"));
    deck.templates = in.optionalObject(QStringLiteral("templates"));
    deck.cards = in.optionalList(QStringLiteral("cards"), readCard);
    deck.kitchen = in.optionalRecord(QStringLiteral("kitchen"), readKitchen);
    return in.finish(std::move(deck));
}

Result<NativeDeck, QString> NativeDeck::read(QByteArrayView body)
{
    auto document = JSONValue::parse(body, JSONValue::Overflow::KeepInfinite);
    if (!document.ok())
        return Result<NativeDeck, QString>::failure(document.error());
    return read(document.value());
}

} // namespace vorn
