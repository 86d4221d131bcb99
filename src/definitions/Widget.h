/*
 * Holds one widget as plain values, with conversion from and to JSON, equality and a hash. Only
 * the widget text, and the field and agg of a series, are not optional; the others may hold no
 * value.
 */
#pragma once

#include "protocol/JSONValue.h"
#include "protocol/MemberPath.h"
#include "protocol/Result.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace vorn {

// One dashboard widget of a records type's presentation hints.
struct Widget
{
    struct Series
    {
        QString field;
        QString agg;
        std::optional<QString> label;
        std::optional<QString> kind;

        static Result<Series, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
        JSONValue toJSON() const;

        friend bool operator==(const Series &, const Series &) = default;
        std::size_t hash() const;

        template <typename Self, typename Visit> static void members(Self &self, Visit visit);
    };

    QString widget;
    std::optional<QString> sum;
    // Three states: no value, false and true. Equality tells no value from false.
    std::optional<bool> count;
    std::optional<QString> period;
    std::optional<QString> goal;
    std::optional<QString> label;
    std::optional<QString> kind;
    std::optional<QString> by;
    std::optional<std::vector<Series>> series;
    std::optional<QString> bucket;
    std::optional<QString> range;
    std::optional<bool> ago;

    static Result<Widget, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
    JSONValue toJSON() const;

    // Compares every field, so the hash may depend only on what is compared here.
    friend bool operator==(const Widget &, const Widget &) = default;
    std::size_t hash() const;

    // Only declared here; the body is in the source file, so other files can't instantiate it.
    template <typename Self, typename Visit> static void members(Self &self, Visit visit);
};

} // namespace vorn
