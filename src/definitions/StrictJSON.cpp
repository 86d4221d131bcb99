/*
 * Reads typed members out of one JSON object while keeping a single error text for the whole read.
 * Each getter finds its key through member() or required(), checks the JSON type and reports a
 * mismatch through fail(), then returns a default or no value so that the caller can go on. What
 * the getters return counts only once finish() has turned it into a value or the stored error.
 */
#include "definitions/StrictJSON.h"

#include "definitions/TolerantRead.h"

namespace vorn::strict {

using namespace Qt::StringLiterals;

ObjectReader::ObjectReader(const JSONValue &json)
    : m_object(json.object())
{
    // Set before any member is read, so this error stays in place and the "missing" errors of
    // later required reads don't replace it.
    if (!m_object)
        m_error = u"expected an object"_s;
}

const JSONValue *ObjectReader::member(const QString &key) const
{
    if (!m_object)
        return nullptr;
    const auto it = m_object->find(key);
    if (it == m_object->end() || it->second.isNull())
        return nullptr;
    return &it->second;
}

const JSONValue *ObjectReader::required(const QString &key)
{
    const JSONValue *json = member(key);
    if (!json)
        fail(key, u"missing"_s);
    return json;
}

void ObjectReader::fail(const QString &message)
{
    // An empty text stands for "no failure", so a message must not be empty or it would go
    // unnoticed.
    if (m_error.isEmpty())
        m_error = message;
}

void ObjectReader::fail(const QString &key, const QString &message)
{
    // Failures of nested values pass through here once per level, so the text reads like a path:
    // "series": "field": missing.
    fail(u"\""_s + key + u"\": "_s + message);
}

QString ObjectReader::text(const QString &key)
{
    if (const JSONValue *json = required(key)) {
        if (std::optional<QString> text = json->string())
            return *std::move(text);
        fail(key, u"expected a text"_s);
    }
    return {};
}

std::optional<QString> ObjectReader::optionalText(const QString &key)
{
    const JSONValue *json = member(key);
    if (json && !json->isString())
        fail(key, u"expected a text"_s);
    return json ? json->string() : std::nullopt;
}

qint64 ObjectReader::integer(const QString &key)
{
    if (const JSONValue *json = required(key)) {
        // Only a whole number that fits a signed 64-bit integer reads as an integer.
        const std::optional<double> number = json->number();
        // wholeNumber drops the fraction, and the comparison then rejects numbers that had one:
        // 3.0 passes, but 2.5 becomes 2, which differs from 2.5, and fails.
        const std::optional<qint64> whole = number ? tolerant::wholeNumber(*number) : std::nullopt;
        if (whole && double(*whole) == *number)
            return *whole;
        fail(key, u"expected a whole number"_s);
    }
    return 0;
}

std::optional<bool> ObjectReader::optionalFlag(const QString &key)
{
    const JSONValue *json = member(key);
    if (json && !json->isBool())
        fail(key, u"expected a flag"_s);
    return json ? json->boolean() : std::nullopt;
}

std::optional<double> ObjectReader::optionalNumber(const QString &key)
{
    const JSONValue *json = member(key);
    if (json && !json->isNumber())
        fail(key, u"expected a number"_s);
    return json ? json->number() : std::nullopt;
}

std::optional<std::vector<QString>> ObjectReader::optionalTextList(const QString &key)
{
    const JSONValue *json = member(key);
    if (!json)
        return std::nullopt;
    const JSONValue::Array *items = json->array();
    if (!items) {
        fail(key, u"expected an array"_s);
        return std::nullopt;
    }
    std::vector<QString> texts;
    for (const JSONValue &item : *items) {
        std::optional<QString> text = item.string();
        // One element of another type fails the whole list, where tolerant::textSet would skip it.
        if (!text) {
            fail(key, u"expected texts"_s);
            return std::nullopt;
        }
        texts.push_back(*std::move(text));
    }
    return texts;
}

Result<TextPair, QString> readTextPair(
    const JSONValue &json, const QString &firstKey, const QString &secondKey)
{
    ObjectReader reader(json);
    // Braces evaluate from left to right, so when both keys are bad the error names the first one.
    TextPair pair { reader.text(firstKey), reader.optionalText(secondKey) };
    return reader.finish(std::move(pair));
}

JSONValue writeTextPair(const TextPair &pair, const QString &firstKey, const QString &secondKey)
{
    ObjectWriter writer;
    writer.set(firstKey, pair.first);
    writer.set(secondKey, pair.second);
    return writer.take();
}

} // namespace vorn::strict
