#pragma once

#include "protocol/JSONValue.h"
#include "protocol/MemberPath.h"
#include "protocol/Result.h"

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorn {

// What a reader `read(const JSONValue &, const MemberPath &) -> Result<T, QString>` gives: T.
template <typename Read>
using ReadResultType = std::decay_t<decltype(std::declval<Read>()(
    std::declval<const JSONValue &>(), std::declval<const MemberPath &>())
                                                 .value())>;

// The elements of an array value at `path`, each read by `read` as above; fails on the first
// element that does not read, or when the value is no array.
template <typename Read>
Result<std::vector<ReadResultType<Read>>, QString> readArray(
    const JSONValue &value, const MemberPath &path, Read &&read)
{
    using Items = std::vector<ReadResultType<Read>>;
    const JSONValue::Array *items = value.array();
    if (!items)
        return Result<Items, QString>::failure(u'"' + path.text() + QStringLiteral("\" is not an array."));
    Items out;
    out.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        auto result = read((*items)[i], MemberPath(path, i));
        if (!result.ok())
            return Result<Items, QString>::failure(result.error());
        out.push_back(std::move(result).value());
    }
    return out;
}

// Reads the members of one object of a JSON document strictly (a server answer, a records type). A
// required member must be present, not null and of its JSON type; an optional member may be absent
// or null, both meaning no value; a present member of the wrong type fails the whole document.
// Texts are never made from numbers or booleans, nor booleans from numbers.
//
// The first failure is kept and every later read returns an empty value, so a record reads all
// its fields in order and checks ok() once at the end: there is no partial result.
class KeyedReader
{
public:
    // `path` names the object in failure texts; it must outlive the reader.
    explicit KeyedReader(const JSONValue &value, const MemberPath &path = {});

    QString text(const QString &key);
    std::optional<QString> optionalText(const QString &key);
    double number(const QString &key);
    std::optional<double> optionalNumber(const QString &key);
    bool boolean(const QString &key);
    std::optional<bool> optionalBoolean(const QString &key);
    // A whole number within the signed 64-bit range; a fraction fails.
    std::int64_t integer(const QString &key);
    std::optional<std::int64_t> optionalInteger(const QString &key);
    // An array of texts only.
    std::optional<std::vector<QString>> optionalTextList(const QString &key);
    // Any JSON value. A null member is absent.
    std::optional<JSONValue> optionalValue(const QString &key);
    // An object of any JSON values; inside it a null is a value, not an absent entry.
    JSONValue::Object object(const QString &key);
    std::optional<JSONValue::Object> optionalObject(const QString &key);

    // A nested record or the elements of an array, each read by
    // `read(const JSONValue &, const MemberPath &) -> Result<T, QString>`.
    template <typename Read> auto record(const QString &key, Read read);
    template <typename Read> auto optionalRecord(const QString &key, Read read);
    template <typename Read> auto list(const QString &key, Read read);
    template <typename Read> auto optionalList(const QString &key, Read read);

    // The member when it is present and not null, for a member read by rules of its own; none
    // once a read has failed.
    const JSONValue *member(const QString &key) const;
    // Records a failure found by such a rule, unless one is already kept.
    void fail(const QString &error);

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // The record when every read succeeded, else the first failure.
    template <typename T> Result<T, QString> finish(T record) const
    {
        if (!ok())
            return Result<T, QString>::failure(m_error);
        return record;
    }

private:
    enum class Need { Required, Optional };

    // The member's value when it is present and not null; records a missing required member.
    const JSONValue *find(const QString &key, Need need);
    void fail(const QString &key, const char *problem);

    std::optional<QString> readText(const QString &key, Need need);
    std::optional<double> readNumber(const QString &key, Need need);
    std::optional<bool> readBoolean(const QString &key, Need need);
    std::optional<std::int64_t> readInteger(const QString &key, Need need);
    std::optional<JSONValue::Object> readObject(const QString &key, Need need);

    template <typename Read>
    std::optional<ReadResultType<Read>> readRecord(const QString &key, Need need, Read &read);
    template <typename Read>
    std::optional<std::vector<ReadResultType<Read>>> readList(const QString &key, Need need, Read &read);

    const JSONValue *m_object = nullptr;
    MemberPath m_path;
    QString m_error;
};

template <typename Read>
std::optional<ReadResultType<Read>> KeyedReader::readRecord(const QString &key, Need need, Read &read)
{
    const JSONValue *value = find(key, need);
    if (!value)
        return std::nullopt;
    auto result = read(*value, MemberPath(m_path, key));
    if (!result.ok()) {
        m_error = result.error();
        return std::nullopt;
    }
    return std::move(result).value();
}

template <typename Read>
std::optional<std::vector<ReadResultType<Read>>> KeyedReader::readList(
    const QString &key, Need need, Read &read)
{
    const JSONValue *value = find(key, need);
    if (!value)
        return std::nullopt;
    auto result = readArray(*value, MemberPath(m_path, key), read);
    if (!result.ok()) {
        m_error = result.error();
        return std::nullopt;
    }
    return std::move(result).value();
}

template <typename Read> auto KeyedReader::record(const QString &key, Read read)
{
    return readRecord(key, Need::Required, read).value_or(ReadResultType<Read> {});
}

template <typename Read> auto KeyedReader::optionalRecord(const QString &key, Read read)
{
    return readRecord(key, Need::Optional, read);
}

template <typename Read> auto KeyedReader::list(const QString &key, Read read)
{
    return readList(key, Need::Required, read).value_or(std::vector<ReadResultType<Read>> {});
}

template <typename Read> auto KeyedReader::optionalList(const QString &key, Read read)
{
    return readList(key, Need::Optional, read);
}

} // namespace vorn
