/*
 * Turns the typed texts of the form into an action name with its JSON arguments, and supplies the
 * choices the form offers. action() parses the JSON text once and then branches on the name; only
 * the record update can fail, the other two always give an action.
 */
#include "devpanel/ActionForm.h"

#include <optional>

namespace vorn {

namespace {

// Only spaces and tabs: an id is typed on one line.
QString trimmedBlanks(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // Both loops stop where the ends meet, so a text of blanks alone gives an empty one.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The members of a JSON object text; none for any other text, an empty one included.
std::optional<JSONValue::Object> fieldsObject(const QString &json)
{
    const auto value = JSONValue::parse(json.toUtf8());
    if (!value.ok() || !value->isObject())
        return std::nullopt;
    // Returns a copy, since the parsed value ends with this function.
    return *value->object();
}

} // namespace

Result<ActionForm::Action, QString> ActionForm::action() const
{
    const std::optional<JSONValue::Object> fields = fieldsObject(json);
    if (name == QLatin1String("event")) {
        // Event data that is not a JSON object, such as "[1]" or an empty text, is sent as an
        // empty object and not reported.
        JSONValue::Object args {
            { QStringLiteral("name"), JSONValue(text) },
            { QStringLiteral("data"), JSONValue(fields.value_or(JSONValue::Object {})) },
        };
        // The title decides whether there is a notice: without one, the body and urgency are
        // ignored.
        if (!noticeTitle.isEmpty()) {
            JSONValue::Object notice {
                { QStringLiteral("title"), JSONValue(noticeTitle) },
                { QStringLiteral("urgency"), JSONValue(noticeUrgency) },
            };
            if (!noticeBody.isEmpty())
                notice.emplace(QStringLiteral("body"), JSONValue(noticeBody));
            args.emplace(QStringLiteral("notice"), JSONValue(std::move(notice)));
        }
        return Action { name, std::move(args) };
    }
    if (name == QLatin1String("record.update")) {
        // Unlike event data, bad fields stop the action here, so no update with empty fields is
        // made from a typing mistake.
        if (!fields)
            return Result<Action, QString>::failure(QStringLiteral("Fields aren't a JSON object."));
        return Action { name,
            { { QStringLiteral("record"), JSONValue(trimmedBlanks(id)) },
                { QStringLiteral("fields"), JSONValue(*fields) } } };
    }
    // Any name other than the two above ends here, so a new action needs its own branch before
    // this line.
    return Action { QStringLiteral("task.set_status"),
        { { QStringLiteral("task"), JSONValue(trimmedBlanks(id)) },
            { QStringLiteral("status"), JSONValue(taskStatus) } } };
}

const QList<std::pair<QString, QString>> &ActionForm::actionChoices()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The second text of each pair is the name that action() compares.
    static const QList<std::pair<QString, QString>> choices {
        { QStringLiteral("Event"), QStringLiteral("event") },
        { QStringLiteral("Update a record"), QStringLiteral("record.update") },
        { QStringLiteral("Set a task's status"), QStringLiteral("task.set_status") },
    };
    return choices;
}

QStringList ActionForm::urgencies()
{
    return { QStringLiteral("normal"), QStringLiteral("now"), QStringLiteral("silent") };
}

QStringList ActionForm::taskStatuses()
{
    return { QStringLiteral("done"), QStringLiteral("pending"), QStringLiteral("priority") };
}

} // namespace vorn
