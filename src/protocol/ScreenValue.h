#pragma once

#include "protocol/JSONValue.h"
#include "protocol/Result.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace vorn {

// The JSON value of a command argument. Reading it never fails: whatever does not fit (a number
// that overflows a double) becomes null, so one odd argument never makes its command unreadable.
// Shares JSONValue's equality and storage; differs in its reader, its case numbers and its
// display text.
class ScreenValue
{
public:
    enum class Kind { String = 0, Number = 1, Bool = 2, Null = 3, Array = 4, Object = 5 };

    using Array = std::vector<ScreenValue>;
    using Object = std::map<QString, ScreenValue>;

    ScreenValue() = default; // null
    ScreenValue(std::nullptr_t) { }
    ScreenValue(QString text)
        : m_json(std::move(text))
    {
    }
    ScreenValue(const char *) = delete; // say QStringLiteral(...)
    ScreenValue(double number)
        : m_json(number)
    {
    }
    ScreenValue(int number)
        : m_json(number)
    {
    }
    ScreenValue(bool flag)
        : m_json(flag)
    {
    }
    ScreenValue(const Array &items);
    ScreenValue(const Object &members);

    // The value of a JSON value; a number that is not finite, at any depth, becomes null.
    static ScreenValue fromJSON(const JSONValue &value);
    // Reads JSON text, where a number that overflows a double becomes null. Fails only when the
    // text is not JSON.
    static Result<ScreenValue, QString> parse(QByteArrayView utf8);

    Kind kind() const;
    std::optional<QString> string() const { return m_json.string(); }
    std::optional<double> number() const { return m_json.number(); }
    std::optional<bool> boolean() const { return m_json.boolean(); }

    // The same value as a JSONValue, as writing it and reading it back would give.
    const JSONValue &toJSON() const { return m_json; }
    // Compact JSON text. Fails only for a number that is not finite.
    Result<QByteArray, QString> serialize() const { return m_json.serialize(); }

    // The short display text of the log and the developer panel: texts in quotes, numbers in
    // their shortest form, and only the size of arrays and objects.
    QString description() const;

    friend bool operator==(const ScreenValue &a, const ScreenValue &b) { return a.m_json == b.m_json; }
    std::size_t hash() const { return m_json.hash(); }

private:
    explicit ScreenValue(JSONValue json)
        : m_json(std::move(json))
    {
    }

    JSONValue m_json;
};

} // namespace vorn

template <> struct std::hash<vorn::ScreenValue>
{
    std::size_t operator()(const vorn::ScreenValue &value) const noexcept { return value.hash(); }
};
