/*
 * Turns members of one JSON object into typed values while keeping at most one error text. The
 * public methods pass a need to private read helpers, which fetch the member through find(), check
 * its type and record a failure under its full path. Once a failure is kept, member() answers
 * null, so later reads fall through to their empty results and cannot replace the first error. The
 * required forms then substitute a default such as 0 or an empty text, so a caller must check ok()
 * or use finish() before trusting what it read.
 */
#include "protocol/KeyedReader.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Documents are parsed keeping overflowing numbers as infinities, so that a command argument can
// read them as null; everywhere else such a number makes the value unreadable.
bool holdsInfinity(const JSONValue &value)
{
    // A number answers at once, while arrays and objects are searched recursively up to the first
    // hit; texts, booleans and nulls hold none.
    if (const auto x = value.number())
        return !std::isfinite(*x);
    if (const JSONValue::Array *items = value.array())
        return std::any_of(items->begin(), items->end(), holdsInfinity);
    if (const JSONValue::Object *members = value.object())
        return std::any_of(
            members->begin(), members->end(), [](const auto &m) { return holdsInfinity(m.second); });
    return false;
}

} // namespace

KeyedReader::KeyedReader(const JSONValue &value, const MemberPath &path)
    : m_path(path)
{
    // The reader keeps a pointer to the value, not a copy, so the value must outlive it. For a
    // non-object the pointer stays null and the error is set instead, which is what keeps member()
    // from following it.
    if (value.isObject()) {
        m_object = &value;
    } else if (m_path.isDocument()) {
        m_error = QStringLiteral("The document is not a JSON object.");
    } else {
        m_error = u'"' + m_path.text() + QStringLiteral("\" is not an object.");
    }
}

void KeyedReader::fail(const QString &key, const char *problem)
{
    // For key "steps" in the object at "kitchen", the problem "is missing" gives: "kitchen.steps"
    // is missing.
    fail(u'"' + MemberPath(m_path, key).text() + QStringLiteral("\" ") + QLatin1String(problem) + u'.');
}

const JSONValue *KeyedReader::member(const QString &key) const
{
    // This check must come before the lookup, because m_object is null when the constructor
    // failed.
    if (!ok())
        return nullptr;
    const JSONValue *value = m_object->find(key);
    return value && !value->isNull() ? value : nullptr;
}

void KeyedReader::fail(const QString &error)
{
    // An empty m_error means success, so an empty error text would not count as a failure.
    if (ok())
        m_error = error;
}

const JSONValue *KeyedReader::find(const QString &key, Need need)
{
    const JSONValue *value = member(key);
    // After an earlier failure this is reached for present members too, but fail() then keeps the
    // first error.
    if (!value && need == Need::Required)
        fail(key, "is missing");
    return value;
}

std::optional<QString> KeyedReader::readText(const QString &key, Need need)
{
    const JSONValue *value = find(key, need);
    if (!value)
        return std::nullopt;
    if (!value->isString()) {
        fail(key, "is not a text");
        return std::nullopt;
    }
    return value->string();
}

QString KeyedReader::text(const QString &key)
{
    // The empty text stands for a failed read and looks the same as a member that is really empty;
    // ok() tells them apart.
    return readText(key, Need::Required).value_or(QString());
}

std::optional<QString> KeyedReader::optionalText(const QString &key)
{
    return readText(key, Need::Optional);
}

std::optional<double> KeyedReader::readNumber(const QString &key, Need need)
{
    const JSONValue *value = find(key, need);
    if (!value)
        return std::nullopt;
    if (!value->isNumber()) {
        fail(key, "is not a number");
        return std::nullopt;
    }
    // A literal such as 1e999 can arrive here as an infinity, which is still of the number kind
    // and so passes the check above.
    if (holdsInfinity(*value)) {
        fail(key, "does not fit a double");
        return std::nullopt;
    }
    return value->number();
}

double KeyedReader::number(const QString &key)
{
    return readNumber(key, Need::Required).value_or(0);
}

std::optional<double> KeyedReader::optionalNumber(const QString &key)
{
    return readNumber(key, Need::Optional);
}

std::optional<bool> KeyedReader::readBoolean(const QString &key, Need need)
{
    const JSONValue *value = find(key, need);
    if (!value)
        return std::nullopt;
    if (!value->isBool()) {
        fail(key, "is not a boolean");
        return std::nullopt;
    }
    return value->boolean();
}

bool KeyedReader::boolean(const QString &key)
{
    return readBoolean(key, Need::Required).value_or(false);
}

std::optional<bool> KeyedReader::optionalBoolean(const QString &key)
{
    return readBoolean(key, Need::Optional);
}

std::optional<std::int64_t> KeyedReader::readInteger(const QString &key, Need need)
{
    const JSONValue *value = find(key, need);
    if (!value)
        return std::nullopt;
    // One test covers both wrong types and unsuitable numbers: 2.0 reads as 2, while 2.5, an
    // infinity or the text "2" gives none and fails.
    const std::optional<std::int64_t> whole = value->integer();
    if (!whole)
        fail(key, "is not a whole number within the 64-bit range");
    return whole;
}

std::int64_t KeyedReader::integer(const QString &key)
{
    return readInteger(key, Need::Required).value_or(0);
}

std::optional<std::int64_t> KeyedReader::optionalInteger(const QString &key)
{
    return readInteger(key, Need::Optional);
}

std::optional<std::vector<QString>> KeyedReader::optionalTextList(const QString &key)
{
    const JSONValue *value = find(key, Need::Optional);
    if (!value)
        return std::nullopt;
    // An empty array gives an empty list, which differs from the absent result for a missing or
    // null member.
    const JSONValue::Array *items = value->array();
    if (!items) {
        fail(key, "is not an array");
        return std::nullopt;
    }
    std::vector<QString> texts;
    texts.reserve(items->size());
    for (const JSONValue &item : *items) {
        std::optional<QString> text = item.string();
        // A null element fails the list as well, unlike a null member, which counts as absent.
        if (!text) {
            fail(key, "holds something other than texts");
            return std::nullopt;
        }
        texts.push_back(*std::move(text));
    }
    return texts;
}

std::optional<JSONValue> KeyedReader::optionalValue(const QString &key)
{
    const JSONValue *value = find(key, Need::Optional);
    if (!value)
        return std::nullopt;
    // The search goes through nested arrays and objects, so one overflowing number deep inside
    // rejects the whole member.
    if (holdsInfinity(*value)) {
        fail(key, "holds a number that does not fit a double");
        return std::nullopt;
    }
    return *value;
}

std::optional<JSONValue::Object> KeyedReader::readObject(const QString &key, Need need)
{
    const JSONValue *value = find(key, need);
    if (!value)
        return std::nullopt;
    if (!value->isObject()) {
        fail(key, "is not an object");
        return std::nullopt;
    }
    if (holdsInfinity(*value)) {
        fail(key, "holds a number that does not fit a double");
        return std::nullopt;
    }
    // The map is copied out, so the result stays valid after the document is gone.
    return *value->object();
}

JSONValue::Object KeyedReader::object(const QString &key)
{
    return readObject(key, Need::Required).value_or(JSONValue::Object {});
}

std::optional<JSONValue::Object> KeyedReader::optionalObject(const QString &key)
{
    return readObject(key, Need::Optional);
}

} // namespace vorn
