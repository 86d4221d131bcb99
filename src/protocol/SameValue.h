#pragma once

#include "protocol/JSONValue.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vorn {

// Field-by-field equality of server documents: texts compare by canonical equivalence, as the
// JSON value and the command envelope do, so two documents that differ only in how a text's
// accents are composed are the same document. Everything else compares with its own ==.
template <typename T> bool sameValue(const T &a, const T &b)
{
    return a == b;
}

inline bool sameValue(const QString &a, const QString &b)
{
    return canonicallyEqual(a, b);
}

// The free-form maps of a document compare as JSON objects do, keys included.
inline bool sameValue(const JSONValue::Object &a, const JSONValue::Object &b)
{
    return JSONValue(a) == JSONValue(b);
}

template <typename T> bool sameValue(const std::optional<T> &a, const std::optional<T> &b)
{
    return a.has_value() == b.has_value() && (!a || sameValue(*a, *b));
}

template <typename T> bool sameValue(const std::vector<T> &a, const std::vector<T> &b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const T &x, const T &y) { return sameValue(x, y); });
}

} // namespace vorn
