#pragma once

#include "definitions/Hashing.h"
#include "protocol/JSONValue.h"
#include "protocol/KeyedReader.h"
#include "protocol/Result.h"

#include <QString>
#include <concepts>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Reading, writing and hashing of the records-type document's records. Each record lists its
// members once, with their JSON keys, in a static member template
//
//     template <typename Self, typename Visit> static void members(Self &self, Visit visit);
//
// that calls `visit(key, self.member)` for every member in document order; the functions below
// walk that list. A member's C++ type decides how it reads: a plain type is required, an
// optional one may be absent or null, and a wrong JSON type fails the whole record. Writing
// leaves out optional members that hold no value; they are never written as null.
namespace vorn::members {

// A record read strictly: `static Result<T, QString> T::fromJSON(const JSONValue &, const MemberPath &)`.
template <typename T>
concept Record = requires(const JSONValue &json, const MemberPath &path)
{
    {
        T::fromJSON(json, path)
        } -> std::same_as<Result<T, QString>>;
};

template <typename T> struct IsVector : std::false_type
{
};
template <typename T> struct IsVector<std::vector<T>> : std::true_type
{
};

// Reads one element of a list member: a record, or a list of them.
template <typename T> auto elementReader()
{
    if constexpr (IsVector<T>::value) {
        return [](const JSONValue &json, const MemberPath &path) {
            return readArray(json, path, elementReader<typename T::value_type>());
        };
    } else {
        static_assert(Record<T>);
        return [](const JSONValue &json, const MemberPath &path) { return T::fromJSON(json, path); };
    }
}

inline void readMember(KeyedReader &in, const QString &key, QString &text)
{
    text = in.text(key);
}
inline void readMember(KeyedReader &in, const QString &key, std::optional<QString> &text)
{
    text = in.optionalText(key);
}
inline void readMember(KeyedReader &in, const QString &key, std::optional<bool> &flag)
{
    flag = in.optionalBoolean(key);
}
inline void readMember(KeyedReader &in, const QString &key, std::optional<double> &number)
{
    number = in.optionalNumber(key);
}
inline void readMember(KeyedReader &in, const QString &key, qint64 &number)
{
    number = in.integer(key);
}
inline void readMember(KeyedReader &in, const QString &key, std::optional<std::vector<QString>> &texts)
{
    texts = in.optionalTextList(key);
}
template <Record T> void readMember(KeyedReader &in, const QString &key, T &record)
{
    record = in.record(key, elementReader<T>());
}
template <Record T> void readMember(KeyedReader &in, const QString &key, std::optional<T> &record)
{
    record = in.optionalRecord(key, elementReader<T>());
}
template <typename T> void readMember(KeyedReader &in, const QString &key, std::vector<T> &items)
{
    items = in.list(key, elementReader<T>());
}
template <typename T>
void readMember(KeyedReader &in, const QString &key, std::optional<std::vector<T>> &items)
{
    items = in.optionalList(key, elementReader<T>());
}

inline JSONValue toJSON(const QString &text)
{
    return JSONValue(text);
}
inline JSONValue toJSON(bool flag)
{
    return JSONValue(flag);
}
inline JSONValue toJSON(double number)
{
    return JSONValue(number);
}
inline JSONValue toJSON(qint64 number)
{
    return JSONValue(double(number));
}
template <typename T>
requires requires(const T &value)
{
    value.toJSON();
}
JSONValue toJSON(const T &value)
{
    return value.toJSON();
}
template <typename T> JSONValue toJSON(const std::vector<T> &items)
{
    JSONValue::Array array;
    array.reserve(items.size());
    for (const T &item : items)
        array.push_back(toJSON(item));
    return JSONValue(std::move(array));
}

template <typename T> JSONValue toJSON(const std::map<QString, T> &entries)
{
    JSONValue::Object object;
    for (const auto &[key, value] : entries)
        object.insert_or_assign(key, toJSON(value));
    return JSONValue(std::move(object));
}

template <typename T> void writeMember(JSONValue::Object &object, const QString &key, const T &value)
{
    object.insert_or_assign(key, toJSON(value));
}
template <typename T>
void writeMember(JSONValue::Object &object, const QString &key, const std::optional<T> &value)
{
    if (value)
        object.insert_or_assign(key, toJSON(*value));
}

template <typename T> std::size_t hashMember(const T &value)
{
    if constexpr (std::is_enum_v<T>)
        return hashing::of(qint64(value));
    else
        return hashing::of(value);
}

// The record read from `json`, or the first failure.
template <typename T> Result<T, QString> read(const JSONValue &json, const MemberPath &path)
{
    KeyedReader in(json, path);
    T record;
    T::members(record, [&in](const QString &key, auto &member) { readMember(in, key, member); });
    return in.finish(std::move(record));
}

template <typename T> JSONValue write(const T &record)
{
    JSONValue::Object object;
    T::members(
        record, [&object](const QString &key, const auto &member) { writeMember(object, key, member); });
    return JSONValue(std::move(object));
}

// Every member in order, in agreement with the record's member-by-member equality.
template <typename T> std::size_t hash(const T &record)
{
    std::size_t seed = 0;
    T::members(record,
        [&seed](const QString &, const auto &member) { seed = hashing::combine(seed, hashMember(member)); });
    return seed;
}

} // namespace vorn::members
