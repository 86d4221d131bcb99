#pragma once

#include "protocol/JSONValue.h"
#include "protocol/Result.h"

#include <QString>
#include <QStringList>

namespace vorn {

// The texts of "Send as this screen", as typed, and the action they make.
struct ActionForm
{
    QString name = QStringLiteral("event"); // "event", "record.update" or "task.set_status"
    QString id; // record id or task id
    QString text = QStringLiteral("button.pressed"); // event name
    QString json = QStringLiteral("{}"); // event data or record fields
    QString taskStatus = QStringLiteral("done");
    QString noticeTitle; // empty: no notice
    QString noticeBody; // empty: no body
    QString noticeUrgency = QStringLiteral("normal");

    struct Action
    {
        QString name;
        JSONValue::Object args;
    };
    // The action to send, or the text to show instead ("Fields aren't a JSON object.").
    Result<Action, QString> action() const;

    // The fixed choices of the form: (label, value) of the actions, and the urgencies and task
    // statuses, each shown as it is.
    static const QList<std::pair<QString, QString>> &actionChoices();
    static QStringList urgencies();
    static QStringList taskStatuses();
};

} // namespace vorn
