#pragma once

#include "protocol/JSONValue.h"
#include "protocol/MemberPath.h"
#include "protocol/Result.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace vorn {

// How a records-type field is shown. Reading it never fails: what it can't name is `Other`,
// which is written as JSON null and so reads back as no format at all.
struct RecordFormat
{
    enum class Case { Stars, Percent, Minutes, Unit, Other };

    Case format = Case::Other;
    QString unit; // only for Case::Unit

    static RecordFormat stars() { return { Case::Stars, {} }; }
    static RecordFormat percent() { return { Case::Percent, {} }; }
    static RecordFormat minutes() { return { Case::Minutes, {} }; }
    static RecordFormat withUnit(QString unit) { return { Case::Unit, std::move(unit) }; }
    static RecordFormat other() { return { Case::Other, {} }; }

    static RecordFormat fromJSON(const JSONValue &json);
    JSONValue toJSON() const;

    friend bool operator==(const RecordFormat &, const RecordFormat &) = default;
    std::size_t hash() const;
};

// One choice of a records-type choice field.
struct RecordOption
{
    QString value;
    std::optional<QString> label;

    static Result<RecordOption, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
    JSONValue toJSON() const;

    friend bool operator==(const RecordOption &, const RecordOption &) = default;
    std::size_t hash() const;

    template <typename Self, typename Visit> static void members(Self &self, Visit visit);
};

// One field of a records-type document.
struct RecordField
{
    enum class Kind { Text, Number, Boolean, Choice, Date, Datetime, Duration, Location, List };

    QString key;
    QString label;
    Kind type = Kind::Text;
    std::optional<bool> required;
    std::optional<bool> integer;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<RecordFormat> format;
    std::optional<std::vector<RecordOption>> options;
    std::optional<bool> multiline;

    static Result<RecordField, QString> fromJSON(const JSONValue &json, const MemberPath &path = {});
    JSONValue toJSON() const;

    friend bool operator==(const RecordField &, const RecordField &) = default;
    std::size_t hash() const;

    template <typename Self, typename Visit> static void members(Self &self, Visit visit);
};

QString kindName(RecordField::Kind kind);

} // namespace vorn
