/*
 * Turns the bytes of a deck answer into a Deck and compares decks. The byte overload parses the
 * text and passes the document to the JSONValue overload, which draws the members through one
 * KeyedReader and leaves nested ones to readCard, readLive, readCommand and Board::read. A problem
 * travels back as the error text of a failed Result. A field added to Deck also needs a line in
 * the reader and one in operator==, which goes field by field.
 */
#include "protocol/Deck.h"

#include "protocol/KeyedReader.h"
#include "protocol/SameValue.h"

namespace vorn {

namespace {

Result<Deck::Card, QString> readCard(const JSONValue &value, const MemberPath &path)
{
    KeyedReader in(value, path);
    Deck::Card card;
    card.id = in.text(QStringLiteral("id"));
    card.seconds = in.optionalNumber(QStringLiteral("seconds"));
    return in.finish(std::move(card));
}

Result<Deck::Live, QString> readLive(const JSONValue &value, const MemberPath &path)
{
    KeyedReader in(value, path);
    Deck::Live live;
    live.session = in.text(QStringLiteral("session"));
    live.by = in.text(QStringLiteral("by"));
    live.until = in.text(QStringLiteral("until"));
    live.doc = in.optionalText(QStringLiteral("doc"));
    return in.finish(std::move(live));
}

Result<CommandEnvelope, QString> readCommand(const JSONValue &value, const MemberPath &path)
{
    // CommandEnvelope::fromJSON isn't given the path, so a failure gets it put in front here:
    // error E at path P becomes "P": E, with P in quotes.
    auto command = CommandEnvelope::fromJSON(value);
    if (!command.ok())
        return Result<CommandEnvelope, QString>::failure(
            u'"' + path.text() + QStringLiteral("\": ") + command.error());
    return command;
}

} // namespace

Result<Deck, QString> Deck::read(const JSONValue &document)
{
    KeyedReader in(document);
    Deck deck;
    deck.state = in.text(QStringLiteral("state"));
    deck.code = in.optionalText(QStringLiteral("code"));
    deck.expiresAt = in.optionalText(QStringLiteral("expires_at"));
    deck.owner = in.optionalText(QStringLiteral("owner"));
    deck.device = in.optionalText(QStringLiteral("device"));
    deck.message = in.optionalText(QStringLiteral("message"));
    deck.board = in.optionalRecord(QStringLiteral("board"), &Board::read);
    deck.scene = in.optionalText(QStringLiteral("scene"));
    deck.mode = in.optionalText(QStringLiteral("mode"));
    deck.version = in.optionalText(QStringLiteral("version"));
    deck.cards = in.optionalList(QStringLiteral("cards"), readCard);
    deck.page = in.optionalText(QStringLiteral("page"));
    deck.form = in.optionalText(QStringLiteral("form"));
    deck.module = in.optionalText(QStringLiteral("module"));
    deck.commands = in.optionalList(QStringLiteral("commands"), readCommand);
    deck.live = in.optionalRecord(QStringLiteral("live"), readLive);
    // The reads above are not checked one by one; whether they went well shows in the Result of
    // finish, which takes the deck over.
    return in.finish(std::move(deck));
}

bool operator==(const Deck::Card &a, const Deck::Card &b)
{
    // The seconds compare as optionals: two absent ones are equal, while an absent one differs
    // from 0.
    return sameValue(a.id, b.id) && a.seconds == b.seconds;
}

bool operator==(const Deck::Live &a, const Deck::Live &b)
{
    return sameValue(a.session, b.session) && sameValue(a.by, b.by) && sameValue(a.until, b.until)
        && sameValue(a.doc, b.doc);
}

bool operator==(const Deck &a, const Deck &b)
{
    return sameValue(a.state, b.state) && sameValue(a.code, b.code) && sameValue(a.expiresAt, b.expiresAt)
        && sameValue(a.owner, b.owner) && sameValue(a.device, b.device) && sameValue(a.message, b.message)
        && sameValue(a.board, b.board) && sameValue(a.scene, b.scene) && sameValue(a.mode, b.mode)
        && sameValue(a.version, b.version) && sameValue(a.cards, b.cards) && sameValue(a.page, b.page)
        && sameValue(a.form, b.form) && sameValue(a.module, b.module) && sameValue(a.commands, b.commands)
        && sameValue(a.live, b.live);
}

Result<Deck, QString> Deck::read(QByteArrayView body)
{
    // With KeepInfinite a number such as 1e999 doesn't fail the parse but arrives as infinity, so
    // the reader of the member that holds it settles what happens.
    auto document = JSONValue::parse(body, JSONValue::Overflow::KeepInfinite);
    if (!document.ok())
        return Result<Deck, QString>::failure(document.error());
    return read(document.value());
}

} // namespace vorn
