#pragma once

#include "protocol/JSONValue.h"
#include "protocol/Result.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

// Reading and writing of the records-type document. Reading is strict: a required member must be
// present with its JSON type, an optional one may be absent or null (both meaning no value) but
// not of another type, and any failure inside a member fails the whole value.
namespace vorn::strict {

// A JSON value that reads itself: `static Result<T, QString> T::fromJSON(const JSONValue &)`.
template <typename T>
concept Readable = requires(const JSONValue &json)
{
    {
        T::fromJSON(json)
        } -> std::same_as<Result<T, QString>>;
};

// Reads the members of one object; the first failure sticks and later reads give defaults.
class ObjectReader
{
public:
    explicit ObjectReader(const JSONValue &json);

    // The member, or null when it is absent or JSON null.
    const JSONValue *member(const QString &key) const;

    QString text(const QString &key);
    std::optional<QString> optionalText(const QString &key);
    qint64 integer(const QString &key);
    std::optional<bool> optionalFlag(const QString &key);
    std::optional<double> optionalNumber(const QString &key);
    std::optional<std::vector<QString>> optionalTextList(const QString &key);

    template <Readable T> T value(const QString &key)
    {
        if (const JSONValue *json = required(key))
            return read<T>(key, *json).value_or(T {});
        return T {};
    }

    template <Readable T> std::optional<T> optionalValue(const QString &key)
    {
        if (const JSONValue *json = member(key))
            return read<T>(key, *json);
        return std::nullopt;
    }

    template <Readable T> std::vector<T> list(const QString &key)
    {
        if (const JSONValue *json = required(key))
            return readList<T>(key, *json).value_or(std::vector<T> {});
        return {};
    }

    template <Readable T> std::optional<std::vector<T>> optionalList(const QString &key)
    {
        if (const JSONValue *json = member(key))
            return readList<T>(key, *json);
        return std::nullopt;
    }

    void fail(const QString &message);
    bool ok() const { return m_error.isEmpty(); }

    // The value read, or the first failure.
    template <typename T> Result<T, QString> finish(T value) const
    {
        if (!ok())
            return Result<T, QString>::failure(m_error);
        return Result<T, QString>(std::move(value));
    }

private:
    const JSONValue *required(const QString &key);

    template <Readable T> std::optional<T> read(const QString &key, const JSONValue &json)
    {
        Result<T, QString> result = T::fromJSON(json);
        if (!result) {
            fail(key, result.error());
            return std::nullopt;
        }
        return std::move(result).value();
    }

    template <Readable T> std::optional<std::vector<T>> readList(const QString &key, const JSONValue &json)
    {
        const JSONValue::Array *items = json.array();
        if (!items) {
            fail(key, QStringLiteral("expected an array"));
            return std::nullopt;
        }
        std::vector<T> result;
        result.reserve(items->size());
        for (const JSONValue &item : *items) {
            std::optional<T> element = read<T>(key, item);
            if (!element)
                return std::nullopt;
            result.push_back(*std::move(element));
        }
        return result;
    }

    void fail(const QString &key, const QString &message);

    const JSONValue::Object *m_object = nullptr;
    QString m_error;
};

// Builds one object; optional members that hold no value are left out, never written as null.
class ObjectWriter
{
public:
    void set(const QString &key, JSONValue value) { m_members.insert_or_assign(key, std::move(value)); }

    template <typename T> void set(const QString &key, const std::optional<T> &value)
    {
        if (value)
            set(key, toJSON(*value));
    }

    template <typename T> void set(const QString &key, const std::vector<T> &items)
    {
        set(key, toJSON(items));
    }

    JSONValue take() { return JSONValue(std::move(m_members)); }

    static JSONValue toJSON(const QString &text) { return JSONValue(text); }
    static JSONValue toJSON(bool flag) { return JSONValue(flag); }
    static JSONValue toJSON(double number) { return JSONValue(number); }
    template <typename T>
    requires requires(const T &value) { value.toJSON(); }
    static JSONValue toJSON(const T &value) { return value.toJSON(); }
    template <typename T> static JSONValue toJSON(const std::vector<T> &items)
    {
        JSONValue::Array array;
        array.reserve(items.size());
        for (const T &item : items)
            array.push_back(toJSON(item));
        return JSONValue(std::move(array));
    }

private:
    JSONValue::Object m_members;
};

// One required text and one optional text under a given pair of keys; options ("value", "label")
// and sort hints ("by", "dir") share this shape.
struct TextPair
{
    QString first;
    std::optional<QString> second;
};
Result<TextPair, QString> readTextPair(
    const JSONValue &json, const QString &firstKey, const QString &secondKey);
JSONValue writeTextPair(const TextPair &pair, const QString &firstKey, const QString &secondKey);

} // namespace vorn::strict
