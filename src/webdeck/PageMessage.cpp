/*
 * Sorts one JSON object from the page by its kind into the variant that PageBridge::post()
 * dispatches on. Only a command can fail to read; the other kinds fall back to zeros or empty
 * optionals.
 */
#include "webdeck/PageMessage.h"

#include "webdeck/PageNumber.h"

#include <QJsonArray>

namespace vorn {

namespace {

PageMessage::DeckReport deckReport(const QJsonObject &message)
{
    PageMessage::DeckReport report;
    report.ms = pageInteger(message.value(QLatin1String("ms")));
    report.status = pageInteger(message.value(QLatin1String("status")));
    const QJsonValue body = message.value(QLatin1String("body"));
    // A 200 whose body is no string or doesn't parse leaves the deck empty, so PageBridge logs the
    // status instead of noting a deck.
    if (report.status == 200 && body.isString()) {
        auto deck = Deck::read(body.toString().toUtf8());
        if (deck.ok())
            report.deck = std::move(deck).value();
    }
    return report;
}

} // namespace

std::optional<PageMessage> PageMessage::read(const QJsonObject &message)
{
    const QString kind = message.value(QLatin1String("kind")).toString();
    if (kind == QLatin1String("action")) {
        const QJsonValue answer = message.value(QLatin1String("answer"));
        // A missing or unusable token reads as 0, which matches no request because PageBridge
        // counts tokens from 1. An answer that is no array becomes none, which still ends the
        // wait.
        return PageMessage { ActionAnswer { quint64(pageInteger(message.value(QLatin1String("token")))),
            answer.isArray() ? std::optional(answer.toArray().toVariantList()) : std::nullopt } };
    }
    if (kind != QLatin1String("command")) {
        const QJsonValue error = message.value(QLatin1String("error"));
        if (error.isString())
            return PageMessage { DeckFailure { error.toString() } };
        return PageMessage { deckReport(message) };
    }
    const QJsonValue json = message.value(QLatin1String("json"));
    if (!json.isString())
        return std::nullopt;
    auto command = CommandEnvelope::parse(json.toString().toUtf8());
    if (!command.ok())
        return std::nullopt;
    return PageMessage { Command {
        pageInteger(message.value(QLatin1String("id"))), std::move(command).value() } };
}

} // namespace vorn
