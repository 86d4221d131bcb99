#pragma once

#include "protocol/Result.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vorn {

// The generic JSON value of decks, definitions, node trees and row values. Immutable; arrays
// and objects are shared between copies, so copying a value is cheap.
class JSONValue
{
public:
    // Case numbers matter: hashing feeds them.
    enum class Kind { String = 0, Number = 1, Bool = 2, Array = 3, Object = 4, Null = 5 };

    using Array = std::vector<JSONValue>;
    using Object = std::map<QString, JSONValue>;

    // Deepest nesting of arrays and objects that reading accepts.
    static constexpr int maxDepth = 512;

    JSONValue() = default; // null
    JSONValue(std::nullptr_t) { }
    JSONValue(QString text)
        : m_value(std::move(text))
    {
    }
    JSONValue(const char *) = delete; // say QStringLiteral(...)
    JSONValue(double number)
        : m_value(number)
    {
    }
    JSONValue(int number)
        : m_value(double(number))
    {
    }
    JSONValue(bool flag)
        : m_value(flag)
    {
    }
    JSONValue(Array items)
        : m_value(std::make_shared<const Array>(std::move(items)))
    {
    }
    JSONValue(Object members)
        : m_value(std::make_shared<const Object>(std::move(members)))
    {
    }

    // What reading does with a number whose magnitude overflows a double.
    enum class Overflow {
        Fail, // the document is unreadable
        // The number reads as an infinity of its sign, for readers that judge such numbers member by
        // member (command arguments read them as null). Every other reader sees only finite numbers.
        KeepInfinite,
    };

    // Reads one JSON document (UTF-8). Fails on invalid JSON, invalid UTF-8, nesting deeper than
    // maxDepth and, unless told otherwise, numbers that overflow a double.
    static Result<JSONValue, QString> parse(QByteArrayView utf8, Overflow overflow = Overflow::Fail);
    // Compact JSON text. Fails only for a number that is not finite.
    Result<QByteArray, QString> serialize() const;

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isString() const { return kind() == Kind::String; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    std::optional<QString> string() const;
    std::optional<double> number() const;
    std::optional<bool> boolean() const;
    // A number that is whole and within the signed 64-bit range; none for fractions, infinities
    // and everything else.
    std::optional<std::int64_t> integer() const;
    // Null when the value is not of that case.
    const Array *array() const;
    const Object *object() const;

    // The member named key, or null when this is not an object or has no such member.
    const JSONValue *find(const QString &key) const;
    // Like find(), but a missing member reads as a null value.
    const JSONValue &operator[](const QString &key) const;
    // The element at index, or a null value when out of range or not an array.
    const JSONValue &at(std::size_t index) const;

    friend bool operator==(const JSONValue &a, const JSONValue &b);
    std::size_t hash() const;

private:
    std::variant<QString, double, bool, std::shared_ptr<const Array>, std::shared_ptr<const Object>,
        std::monostate>
        m_value { std::monostate {} };
};

// Texts compare by canonical equivalence: both sides in NFC.
bool canonicallyEqual(const QString &a, const QString &b);
// The NFC form, cheaply when the text holds nothing that normalisation could change.
QString nfc(const QString &text);

} // namespace vorn

template <> struct std::hash<vorn::JSONValue>
{
    std::size_t operator()(const vorn::JSONValue &value) const noexcept { return value.hash(); }
};
