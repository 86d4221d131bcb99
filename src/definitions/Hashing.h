/*
 * Hashes values by folding member hashes into a running seed, with overloads of `of` that call
 * each other for nested containers. Types with their own `hash()` plug in through the constrained
 * template, and `values` folds a whole field list.
 */
#pragma once

#include "protocol/JSONValue.h"

#include <QHashFunctions>
#include <QString>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <vector>

// Hashing of the definition value types: every type hashes all of its fields in order, in
// agreement with its field-by-field equality.
namespace vorn::hashing {

inline std::size_t combine(std::size_t seed, std::size_t hash)
{
    // The shifted seed makes the result depend on order, so swapping two unequal fields normally
    // changes the hash.
    return seed ^ (hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

inline std::size_t of(const QString &text)
{
    return qHash(text);
}
inline std::size_t of(double number)
{
    return qHash(number);
}
inline std::size_t of(bool flag)
{
    return qHash(flag);
}
inline std::size_t of(qint64 number)
{
    return qHash(number);
}
inline std::size_t of(const JSONValue &value)
{
    return value.hash();
}

template <typename T>
requires requires(const T &value)
{
    value.hash();
}
// Declared ahead of the bodies because argument-dependent lookup on std types doesn't search this
// namespace; without this an optional of a vector would not find the vector overload.
std::size_t of(const T &value);
template <typename T> std::size_t of(const std::optional<T> &value);
template <typename T> std::size_t of(const std::vector<T> &items);
template <typename T> std::size_t of(const std::set<T> &items);
template <typename K, typename V> std::size_t of(const std::map<K, V> &entries);

template <typename T>
requires requires(const T &value)
{
    value.hash();
}
std::size_t of(const T &value)
{
    return value.hash();
}

template <typename T> std::size_t of(const std::optional<T> &value)
{
    // Mixing with 1 keeps a held value whose hash is 0 apart from an empty optional.
    return value ? combine(1, of(*value)) : 0;
}

template <typename T> std::size_t of(const std::vector<T> &items)
{
    std::size_t seed = items.size();
    for (const T &item : items)
        seed = combine(seed, of(item));
    return seed;
}

template <typename T> std::size_t of(const std::set<T> &items)
{
    // Sets iterate in sorted order, so equal sets hash alike however they were filled.
    std::size_t seed = items.size();
    for (const T &item : items)
        seed = combine(seed, of(item));
    return seed;
}

template <typename K, typename V> std::size_t of(const std::map<K, V> &entries)
{
    std::size_t seed = entries.size();
    for (const auto &[key, value] : entries)
        seed = combine(combine(seed, of(key)), of(value));
    return seed;
}

template <typename... Ts> std::size_t values(const Ts &...fields)
{
    // The comma fold runs left to right; with no fields the result is 0.
    std::size_t seed = 0;
    ((seed = combine(seed, of(fields))), ...);
    return seed;
}

} // namespace vorn::hashing
