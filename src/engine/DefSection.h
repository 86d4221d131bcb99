#pragma once

#include "engine/DefRow.h"
#include "protocol/JSONValue.h"

#include <QString>
#include <optional>
#include <vector>

namespace vorn {

struct DefQueryContext;

// One titled group of list rows.
struct DefSection
{
    // Identifies the group within its list: "~" for rows without a value or a date, the empty
    // text for the single group of a list that is not grouped.
    QString id;
    QString title;
    // In the order of the input rows.
    std::vector<DefRow> rows;

    friend bool operator==(const DefSection &, const DefSection &) = default;

    // Groups rows by a list's "sectionBy" rule: none gives one untitled section (also for no
    // rows); a field name groups by the field's value, declared kinds and options first; an
    // object {"field", "timeUnit"} groups by calendar day, week, month or year in the board's
    // calendar; any other rule gives one untitled group.
    static std::vector<DefSection> group(const DefQueryContext &context, const std::vector<DefRow> &rows,
        const std::optional<JSONValue> &rule);
};

} // namespace vorn
