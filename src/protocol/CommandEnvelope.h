#pragma once

#include "protocol/JSONValue.h"
#include "protocol/Result.h"
#include "protocol/ScreenValue.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

namespace vorn {

// One command of the screen server to the screen ("chime.play", "screen.sleep", ...), as it
// comes in a deck's command list, on the event stream or from the screen page.
struct CommandEnvelope
{
    using Args = std::map<QString, ScreenValue>;

    std::int64_t v = 0; // envelope version; read and compared, never acted on
    QString type;
    QString id; // the identity of the command
    QString module;
    QString action;
    Args args;
    std::optional<QString> expiresAt; // JSON key "expires_at"

    // Reads one envelope strictly: "v" (a whole number), "type", "id", "module", "action" (texts)
    // and "args" (an object) are required, "expires_at" may be absent, null or a text. Other keys
    // are ignored. An argument that does not fit reads as null (see ScreenValue), so give it a
    // document read with JSONValue::Overflow::KeepInfinite to keep overflowing numbers from
    // failing the whole document.
    static Result<CommandEnvelope, QString> fromJSON(const JSONValue &value);
    // Reads the JSON text of one envelope, tolerating overflowing numbers as above.
    static Result<CommandEnvelope, QString> parse(QByteArrayView utf8);

    // Compact JSON with the keys in field order, "expires_at" only when present. Fails only for
    // an argument number that is not finite.
    Result<QByteArray, QString> serialize() const;

    // The command's name: module and action joined by "." ("chime.play").
    QString name() const { return module + u'.' + action; }

    // The one-line text of the arguments for the log: `key: description` pairs sorted by key and
    // joined by ", "; empty without arguments.
    QString argsSummary() const;

    friend bool operator==(const CommandEnvelope &a, const CommandEnvelope &b);
    std::size_t hash() const;
};

} // namespace vorn

template <> struct std::hash<vorn::CommandEnvelope>
{
    std::size_t operator()(const vorn::CommandEnvelope &envelope) const noexcept { return envelope.hash(); }
};
