#pragma once

#include "definitions/RecordField.h"
#include "definitions/RecordsLook.h"
#include "protocol/JSONValue.h"
#include "protocol/MemberPath.h"
#include "protocol/Result.h"

#include <QString>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace vorn {

// One record variant (one per record kind) with its own fields.
struct RecordVariant
{
    QString label;
    std::optional<QString> icon;
    std::vector<RecordField> fields;

    static Result<RecordVariant, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
    JSONValue toJSON() const;

    friend bool operator==(const RecordVariant &, const RecordVariant &) = default;
    std::size_t hash() const;

    template <typename Self, typename Visit> static void members(Self &self, Visit visit);
};

// The records part of a records type.
struct RecordsSchema
{
    std::vector<RecordField> fields;
    // Variants that fail to read are skipped, not fatal.
    std::optional<std::map<QString, RecordVariant>> variants;
    std::optional<std::vector<QString>> media;
    // Never written; the reader lists the variant keys it kept.
    std::optional<std::vector<QString>> variantOrder;

    static Result<RecordsSchema, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
    JSONValue toJSON() const;

    friend bool operator==(const RecordsSchema &, const RecordsSchema &) = default;
    std::size_t hash() const;

    template <typename Self, typename Visit> static void members(Self &self, Visit visit);
};

// A self-contained description of what a board keeps, read strictly from one JSON document.
struct RecordsType
{
    QString id;
    qint64 version = 0;
    std::optional<QString> minApp;
    QString label;
    QString noun;
    QString icon;
    QString blurb;
    QString empty;
    std::optional<std::vector<QString>> prompts;
    std::optional<std::vector<RecordField>> boardFields;
    RecordsSchema records;
    std::optional<RecordsLook> look;

    static Result<RecordsType, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
    JSONValue toJSON() const;

    friend bool operator==(const RecordsType &, const RecordsType &) = default;
    std::size_t hash() const;

    template <typename Self, typename Visit> static void members(Self &self, Visit visit);
};

} // namespace vorn
