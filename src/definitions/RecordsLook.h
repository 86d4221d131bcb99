/*
 * Describes how a records type is presented, as a tree of optional parts that can each be read
 * from JSON, written back, compared and hashed. `RecordsLook` owns its parts by value, so copying
 * a look copies everything below it. The `members` templates are declared here but defined in the
 * source file, and the other conversions are built on them there.
 */
#pragma once

#include "definitions/Widget.h"
#include "protocol/JSONValue.h"
#include "protocol/MemberPath.h"
#include "protocol/Result.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace vorn {

// Presentation hints of a records type; every part optional.
struct RecordsLook
{
    // Which field keys fill each display slot. Reading a slot never fails: one text reads as a
    // list of one, anything but a text or a list of texts reads as none.
    struct Slots
    {
        // None and an empty list are different states: none is left out when written, an empty
        // list is written as [].
        std::optional<std::vector<QString>> headline;
        std::optional<std::vector<QString>> badge;
        std::optional<std::vector<QString>> subtitle;
        std::optional<std::vector<QString>> number;
        std::optional<std::vector<QString>> pills;
        std::optional<std::vector<QString>> stars;
        std::optional<std::vector<QString>> meta;
        std::optional<std::vector<QString>> summary;
        std::optional<std::vector<QString>> image;
        std::optional<std::vector<QString>> date;

        // `path` tells the reader where `json` sits in the document; the default stands for a
        // value read on its own.
        static Result<Slots, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
        JSONValue toJSON() const;

        // Compares all members, so a slot added above must also go into `members` to be read,
        // written and hashed.
        friend bool operator==(const Slots &, const Slots &) = default;
        std::size_t hash() const;

        template <typename Self, typename Visit> static void members(Self &self, Visit visit);
    };

    // A group that is present must name what it groups by; the order list is optional.
    struct Group
    {
        QString by;
        std::optional<std::vector<QString>> order;

        static Result<Group, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
        JSONValue toJSON() const;

        friend bool operator==(const Group &, const Group &) = default;
        std::size_t hash() const;

        template <typename Self, typename Visit> static void members(Self &self, Visit visit);
    };

    struct Sort
    {
        QString by;
        // None when the document gives no direction; no default is filled in, so the reader of
        // this value has to choose one.
        std::optional<QString> dir;

        static Result<Sort, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
        JSONValue toJSON() const;

        friend bool operator==(const Sort &, const Sort &) = default;
        std::size_t hash() const;

        template <typename Self, typename Visit> static void members(Self &self, Visit visit);
    };

    // A total that is present must have a label, even when everything else in it is absent.
    struct Total
    {
        std::optional<QString> sum;
        // Three states: true, false and not given. A false is written back, while an absent one is
        // left out.
        std::optional<bool> count;
        std::optional<QString> kind;
        QString label;

        static Result<Total, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
        JSONValue toJSON() const;

        friend bool operator==(const Total &, const Total &) = default;
        std::size_t hash() const;

        template <typename Self, typename Visit> static void members(Self &self, Visit visit);
    };

    std::optional<QString> layout;
    // Holding `Slots` with nothing filled is not the same as none: the first is written as an
    // empty object, the second not at all.
    std::optional<Slots> slots;
    std::optional<Group> group;
    std::optional<Sort> sort;
    std::optional<Total> total;
    std::optional<QString> thumb;
    // Rows of widgets.
    std::optional<std::vector<std::vector<Widget>>> dashboard;

    static Result<RecordsLook, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
    JSONValue toJSON() const;

    friend bool operator==(const RecordsLook &, const RecordsLook &) = default;
    std::size_t hash() const;

    // Visits the top-level parts only; each nested struct walks its own list.
    template <typename Self, typename Visit> static void members(Self &self, Visit visit);
};

} // namespace vorn
