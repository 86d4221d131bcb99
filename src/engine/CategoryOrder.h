#pragma once

#include "protocol/JSONValue.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace vorn {

struct DefModel;

// How category values (the values that group list sections, chart buckets and chart series) are
// labelled, ordered and identified, so that one category reads and sorts alike in a list and in
// a chart. A missing value is none and equals only another missing value.
using CategoryValue = std::optional<JSONValue>;

// "None" for a missing or non-text value, a kind's title, "Yes"/"No" for a boolean field, an
// option's title, else the text itself.
QString categoryLabel(const DefModel &model, const QString &field, const CategoryValue &value);

// The declared kinds or options of the field that occur among values, in declared order, then
// the other values in the order given.
std::vector<CategoryValue> categoryOrder(
    const DefModel &model, const QString &field, const std::vector<CategoryValue> &values);

// The position in order of the group's recorded value; order's length when it holds none.
qsizetype categoryIndex(const QString &groupId, const std::vector<CategoryValue> &order,
    const std::map<QString, CategoryValue> &groupValues);

// A text that identifies a category: "~" for the missing value; for any other value a text that
// is equal for equal values, differs for different ones, and never reads as a plain number, so
// it cannot meet a time bucket's key.
QString categoryKey(const CategoryValue &value);

// Seconds since 1970 as a decimal with at least one fraction digit, in the shortest form that
// reads back to the same number: 60 gives "60.0". Keys of time buckets and time sections.
QString secondsKey(double seconds);

} // namespace vorn
