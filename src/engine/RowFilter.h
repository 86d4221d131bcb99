#pragma once

#include "engine/DefRow.h"
#include "engine/RowFieldReader.h"
#include "engine/SortKey.h"
#include "protocol/JSONValue.h"

#include <QString>
#include <optional>
#include <vector>

namespace vorn {

struct DefQueryContext;

// A filter predicate read once for a whole query rather than once per row: its members picked
// out, its bounds turned into sort keys and its period into seconds. Tests a row exactly as
// DefQueryContext::matches() does with the predicate it was read from.
class RowFilter
{
public:
    RowFilter(const JSONValue &predicate, const DefQueryContext &context);

    bool matches(const DefRow &row) const;

private:
    enum class Test { never, all, any, negated, valid, equal, oneOf, period, range, lt, lte, gt, gte };

    bool matchesKey(const SortKey &key) const;

    Test m_test = Test::never;
    std::vector<RowFilter> m_parts; // of "and", "or" and "not"
    // Reads the field of every test on one; it learns where rows keep it.
    mutable std::optional<RowFieldReader> m_reader;
    // The operand of "valid", "equal" and "oneOf".
    JSONValue m_operand;
    // The bounds of a range or a comparison; the seconds of a period's start and end.
    std::optional<SortKey> m_low;
    std::optional<SortKey> m_high;
    double m_periodStart = 0;
    double m_periodEnd = 0;
};

} // namespace vorn
