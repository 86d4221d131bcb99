#pragma once

#include "Fixtures.h"
#include "protocol/JSONValue.h"

#include <QStringList>
#include <optional>

namespace vorn::test {

// `document` with the member at `path` ("kitchen/steps/1/done": object keys and array indexes)
// replaced by `value`, or removed when there is none.
inline JSONValue edited(const JSONValue &document, QStringList path, std::optional<JSONValue> value)
{
    const QString head = path.takeFirst();
    if (const JSONValue::Array *items = document.array()) {
        JSONValue::Array copy = *items;
        const auto index = std::size_t(head.toULongLong());
        if (path.isEmpty() && !value)
            copy.erase(copy.begin() + qsizetype(index));
        else
            copy.at(index) = path.isEmpty() ? *value : edited(copy.at(index), path, value);
        return copy;
    }
    JSONValue::Object copy = document.object() ? *document.object() : JSONValue::Object {};
    if (path.isEmpty() && !value)
        copy.erase(head);
    else
        copy[head] = path.isEmpty() ? *value : edited(copy[head], path, value);
    return copy;
}

inline JSONValue edited(const JSONValue &document, const char *path, std::optional<JSONValue> value)
{
    return edited(document, QString::fromLatin1(path).split(u'/'), std::move(value));
}

} // namespace vorn::test
