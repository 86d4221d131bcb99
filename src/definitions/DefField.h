#pragma once

#include "definitions/DefFieldType.h"
#include "definitions/DefOption.h"
#include "protocol/JSONValue.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace vorn {

// One field of a board's field model, read from a schema-like property.
struct DefField
{
    QString key;
    QString title; // the key unless the schema titles it
    DefFieldType type = DefFieldType::Text;
    bool integer = false;
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::optional<QString> unit;
    // How a number is shown: "percent", "stars", "duration", "money", ...
    std::optional<QString> display;
    // A currency code, or the key of the row value that holds one.
    std::optional<QString> currency;
    bool multiline = false;
    std::optional<qint64> maxLength;
    bool hidden = false;
    bool ask = false;
    std::optional<std::vector<DefOption>> options;

    // Reads one property tolerantly; `schema` is the property's object.
    static DefField fromSchema(const QString &key, const JSONValue &schema);

    // The first option whose value is exactly `value`.
    std::optional<DefOption> option(const QString &value) const;
    // Number and duration fields.
    bool isNumeric() const;

    // The field as one field object of the records-type document.
    JSONValue recordFieldJSON() const;

    friend bool operator==(const DefField &, const DefField &) = default;
    std::size_t hash() const;
};

} // namespace vorn
