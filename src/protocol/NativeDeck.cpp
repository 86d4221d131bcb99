/*
 * Turns the bytes of a deck answer into a NativeDeck and compares two decks field by field. The
 * byte overload of read() parses the JSON and hands the value to the document overload, which
 * takes each member through a KeyedReader. Nested records are read by the functions in the
 * anonymous namespace, passed as callbacks that receive the value and its path. The getters return
 * plain values, so a problem surfaces in the Result of finish(), which has to be the last step of
 * a reader.
 */
#include "protocol/NativeDeck.h"

#include "protocol/KeyedReader.h"
#include "protocol/SameValue.h"

namespace vorn {

namespace {

Result<NativeDeck::Canvas, QString> readCanvas(const JSONValue &value, const MemberPath &path)
{
    KeyedReader in(value, path);
    NativeDeck::Canvas canvas;
    canvas.width = in.number(QStringLiteral("width"));
    canvas.height = in.number(QStringLiteral("height"));
    return in.finish(canvas);
}

Result<NativeDeck::Card, QString> readCard(const JSONValue &value, const MemberPath &path)
{
    KeyedReader in(value, path);
    NativeDeck::Card card;
    card.id = in.text(QStringLiteral("id"));
    card.seconds = in.number(QStringLiteral("seconds"));
    // `template` is a C++ keyword, so this field cannot simply carry the name of its key.
    card.templateName = in.text(QStringLiteral("template"));
    card.values = in.object(QStringLiteral("values"));
    return in.finish(std::move(card));
}

Result<NativeDeck::Step, QString> readStep(const JSONValue &value, const MemberPath &path)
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

Result<NativeDeck::Kitchen, QString> readKitchen(const JSONValue &value, const MemberPath &path)
{
    KeyedReader in(value, path);
    NativeDeck::Kitchen kitchen;
    kitchen.serveAt = in.optionalText(QStringLiteral("serve_at"));
    kitchen.guests = in.optionalInteger(QStringLiteral("guests"));
    // readStep runs for the entries of the list. The field is a plain vector, so unlike the deck's
    // `cards` it has no separate state for "absent".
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
    // The board brings its own reader, which fills the same callback role as the local functions
    // below.
    deck.board = in.optionalRecord(QStringLiteral("board"), &Board::read);
    deck.mode = in.optionalText(QStringLiteral("mode"));
    deck.clock = in.optionalBoolean(QStringLiteral("clock"));
    deck.dots = in.optionalBoolean(QStringLiteral("dots"));
    deck.timeZone = in.optionalText(QStringLiteral("time_zone"));
    deck.version = in.optionalText(QStringLiteral("version"));
    deck.canvas = in.optionalRecord(QStringLiteral("canvas"), readCanvas);
    // Kept as an uninterpreted JSON value: its structure is not examined here.
    deck.definition = in.optionalValue(QStringLiteral("definition"));
    deck.boardValues = in.optionalObject(QStringLiteral("board_values"));
    deck.templates = in.optionalObject(QStringLiteral("templates"));
    // An absent list stays nullopt and is not turned into an empty one; equality tells the two
    // apart, because sameValue compares has_value() first.
    deck.cards = in.optionalList(QStringLiteral("cards"), readCard);
    deck.kitchen = in.optionalRecord(QStringLiteral("kitchen"), readKitchen);
    return in.finish(std::move(deck));
}

bool operator==(const NativeDeck::Canvas &a, const NativeDeck::Canvas &b)
{
    // Exact comparison without a tolerance: widths of 390 and 390.5 make two different canvases.
    return a.width == b.width && a.height == b.height;
}

bool operator==(const NativeDeck::Card &a, const NativeDeck::Card &b)
{
    // An "é" stored as one code point equals an "e" followed by a combining accent here, which
    // QString's own == would deny. The duration holds no text and compares exactly.
    return sameValue(a.id, b.id) && a.seconds == b.seconds && sameValue(a.templateName, b.templateName)
        && sameValue(a.values, b.values);
}

bool operator==(const NativeDeck::Step &a, const NativeDeck::Step &b)
{
    return sameValue(a.id, b.id) && sameValue(a.at, b.at) && sameValue(a.step, b.step)
        && sameValue(a.detail, b.detail) && sameValue(a.course, b.course) && sameValue(a.tag, b.tag)
        && a.done == b.done;
}

bool operator==(const NativeDeck::Kitchen &a, const NativeDeck::Kitchen &b)
{
    // The vector overload of sameValue compares lengths and order, then reaches the Step operator
    // above for each pair, so texts inside the steps also compare canonically.
    return sameValue(a.serveAt, b.serveAt) && a.guests == b.guests && sameValue(a.steps, b.steps);
}

bool operator==(const NativeDeck &a, const NativeDeck &b)
{
    // Written out by hand, so a field added to the struct must be added here too, or decks that
    // differ only in it count as equal. Plain == serves the members without text of their own and
    // `definition`, whose JSONValue comparison already handles texts.
    return sameValue(a.state, b.state) && sameValue(a.form, b.form) && sameValue(a.module, b.module)
        && sameValue(a.board, b.board) && sameValue(a.mode, b.mode) && a.clock == b.clock && a.dots == b.dots
        && sameValue(a.timeZone, b.timeZone) && sameValue(a.version, b.version) && a.canvas == b.canvas
        && a.definition == b.definition && sameValue(a.boardValues, b.boardValues)
        && sameValue(a.templates, b.templates) && sameValue(a.cards, b.cards)
        && sameValue(a.kitchen, b.kitchen);
}

Result<NativeDeck, QString> NativeDeck::read(QByteArrayView body)
{
    // KeepInfinite lets a number such as 1e999 through the parser, so that one under an ignored
    // key does not cost the whole deck.
    auto document = JSONValue::parse(body, JSONValue::Overflow::KeepInfinite);
    if (!document.ok())
        return Result<NativeDeck, QString>::failure(document.error());
    return read(document.value());
}

} // namespace vorn
