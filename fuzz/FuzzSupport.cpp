/*
 * Turns a fuzz input into the data side of a board. The locale, time zone and current instant are
 * fixed, so a finding replays alike on another machine.
 */
#include "FuzzSupport.h"

#include "definitions/DefModel.h"

#include <QDateTime>
#include <QTimeZone>

namespace vorn::fuzz {

namespace {

DefQueryContext boardContext(const JSONValue &document)
{
    DefQueryContext context;
    context.model = DefModel::fromData(document[QStringLiteral("data")]);
    context.format = DefFormat(QStringLiteral("en_US"), QTimeZone("America/New_York"));
    // Noon in New York, three days after its clocks went forward, so a week back from here crosses
    // the change.
    context.asOf = QDateTime::fromString(QStringLiteral("2025-03-12T16:00:00Z"), Qt::ISODate);
    qint64 index = 0;
    if (const JSONValue::Array *records = document[QStringLiteral("records")].array()) {
        for (const JSONValue &record : *records) {
            DefRow row;
            row.index = index++;
            // Without a string id, the row's position serves: the third record gets "2".
            row.id = record[QStringLiteral("id")].string().value_or(QString::number(row.index));
            row.kind = record[QStringLiteral("kind")].string();
            if (const auto at = record[QStringLiteral("at")].string())
                row.at = QDateTime::fromString(*at, Qt::ISODate);
            if (const JSONValue::Object *values = record[QStringLiteral("values")].object())
                row.values = *values;
            context.records.push_back(std::move(row));
        }
    }
    return context;
}

} // namespace

std::optional<BoardInput> boardInput(const std::uint8_t *data, std::size_t size)
{
    std::optional<JSONValue> json = document(data, size);
    if (!json)
        return std::nullopt;
    // The document is copied, not moved, because boardContext reads it afterwards: braced
    // initialisers run left to right.
    return BoardInput { *json, boardContext(*json) };
}

} // namespace vorn::fuzz
