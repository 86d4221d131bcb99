// DefQueryContext: filter predicates and their well-formedness; RowFilter, which tests them.

#include "engine/DefQueryContext.h"
#include "engine/RowFilter.h"

#include <algorithm>

namespace vorn {

namespace {

const QString keyAnd = QStringLiteral("and");
const QString keyOr = QStringLiteral("or");
const QString keyNot = QStringLiteral("not");
const QString keyField = QStringLiteral("field");
const QString keyValid = QStringLiteral("valid");
const QString keyEqual = QStringLiteral("equal");
const QString keyOneOf = QStringLiteral("oneOf");
const QString keyPeriod = QStringLiteral("x-period");
const QString keyRange = QStringLiteral("range");
const QString keyLt = QStringLiteral("lt");
const QString keyLte = QStringLiteral("lte");
const QString keyGt = QStringLiteral("gt");
const QString keyGte = QStringLiteral("gte");

// Accepts null, so the result of a lookup that found nothing can be passed straight in. [1, 5] is
// a pair; [1] and [1, 5, 9] are not.
bool isPair(const JSONValue *value)
{
    return value && value->array() && value->array()->size() == 2;
}

// The members a predicate may hold, gathered in one pass over the object. A predicate is
// tested once per row, and looking each name up in turn would cost a dozen map searches.
struct PredicateMembers
{
    // Stores pointers into the object, not copies, so the object must outlive this struct. A name
    // that is absent leaves its pointer null, and unknown names are passed over.
    explicit PredicateMembers(const JSONValue::Object &object)
    {
        for (const auto &[key, value] : object) {
            const JSONValue *v = &value;
            if (key == keyAnd)
                all = v;
            else if (key == keyOr)
                any = v;
            else if (key == keyNot)
                negated = v;
            else if (key == keyField)
                field = v;
            else if (key == keyValid)
                valid = v;
            else if (key == keyEqual)
                equal = v;
            else if (key == keyOneOf)
                oneOf = v;
            else if (key == keyPeriod)
                period = v;
            else if (key == keyRange)
                range = v;
            else if (key == keyLt)
                lt = v;
            else if (key == keyLte)
                lte = v;
            else if (key == keyGt)
                gt = v;
            else if (key == keyGte)
                gte = v;
        }
    }

    const JSONValue *all = nullptr;
    const JSONValue *any = nullptr;
    const JSONValue *negated = nullptr;
    const JSONValue *field = nullptr;
    const JSONValue *valid = nullptr;
    const JSONValue *equal = nullptr;
    const JSONValue *oneOf = nullptr;
    const JSONValue *period = nullptr;
    const JSONValue *range = nullptr;
    const JSONValue *lt = nullptr;
    const JSONValue *lte = nullptr;
    const JSONValue *gt = nullptr;
    const JSONValue *gte = nullptr;
};

// Milliseconds stay as a fraction, so 1500 ms becomes 1.5. This is the unit of a row time's sort
// key, which lets matchesKey compare the two directly.
double seconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

// Returns the first problem found, or none for a well-formed predicate. It descends through and,
// or and not by calling itself, so a fault deep inside a nested predicate is reported with the
// same short text as one at the top.
std::optional<QString> DefQueryContext::filterError(const JSONValue &predicate)
{
    const auto *object = predicate.object();
    if (!object)
        return QStringLiteral("not an object");
    if (object->empty())
        return QStringLiteral("no field");

    // Stops at the first faulty item. An empty list has no faulty item and so counts as well
    // formed.
    const auto firstError = [](const JSONValue::Array &items) -> std::optional<QString> {
        for (const JSONValue &item : items) {
            if (auto error = filterError(item))
                return error;
        }
        return std::nullopt;
    };
    // Once "and" is present it decides the outcome alone: an "or", "not" or field test beside it
    // is not examined. RowFilter gives a list under "and" the same precedence.
    if (const JSONValue *all = predicate.find(keyAnd)) {
        if (!all->array())
            return QStringLiteral("and is not a list");
        return firstError(*all->array());
    }
    if (const JSONValue *any = predicate.find(keyOr)) {
        if (!any->array())
            return QStringLiteral("or is not a list");
        return firstError(*any->array());
    }
    if (const JSONValue *negated = predicate.find(keyNot))
        return filterError(*negated);
    if (!predicate[keyField].isString())
        return QStringLiteral("no field");

    // One usable operator is enough. The value's type matters only for valid, oneOf, x-period and
    // range; equal and the four one-sided comparisons accept whatever they hold. A range of one
    // item, such as [3], therefore ends as "no supported operator".
    const bool supported = predicate[keyValid].isBool() || predicate.find(keyEqual)
        || predicate[keyOneOf].isArray() || predicate[keyPeriod].isString()
        || isPair(predicate.find(keyRange)) || predicate.find(keyLt) || predicate.find(keyLte)
        || predicate.find(keyGt) || predicate.find(keyGte);
    if (!supported)
        return QStringLiteral("no supported operator");
    return std::nullopt;
}

// Builds a whole filter for a single row. To test many rows against one predicate, construct one
// RowFilter and reuse it, so that the predicate is read and its bounds are computed once.
bool DefQueryContext::matches(const JSONValue &predicate, const DefRow &row) const
{
    return RowFilter(predicate, *this).matches(row);
}

// Turns the predicate into one test with its operands ready, so matches need not look at the JSON
// structure again. Combinators are tried first and become nested filters in m_parts; a field test
// gets a reader and an operand, bounds or period limits.
RowFilter::RowFilter(const JSONValue &predicate, const DefQueryContext &context)
{
    const auto *object = predicate.object();
    if (!object || object->empty())
        return;
    const PredicateMembers m(*object);

    // Each item becomes a filter of its own through this same constructor, so nesting in the
    // predicate becomes nesting in m_parts.
    const auto readParts = [&](Test test, const JSONValue::Array &items) {
        m_test = test;
        for (const JSONValue &item : items)
            m_parts.emplace_back(item, context);
    };
    if (m.all && m.all->array()) {
        readParts(Test::all, *m.all->array());
        return;
    }
    if (m.any && m.any->array()) {
        readParts(Test::any, *m.any->array());
        return;
    }
    if (m.negated) {
        // Wrapping the operand in a list of one gives m_parts exactly one element, which matches
        // relies on when it calls front(). The list is temporary, so a part has to copy what it
        // needs out of its predicate.
        readParts(Test::negated, JSONValue::Array { *m.negated });
        return;
    }

    const auto field = m.field ? m.field->string() : std::nullopt;
    if (!field)
        return;
    m_reader.emplace(*field);

    // The single bound goes into m_low for lt and lte as well as for gt and gte; only range also
    // fills m_high.
    const auto compare = [&](Test test, const JSONValue &bound) {
        m_test = test;
        m_low = DefQueryContext::sortKey(bound);
    };
    // The first operator found in this order wins and the others are ignored. {"field": "n", "lt":
    // 10, "gte": 5} tests only n < 10; a two-sided test needs range, or "and" with two parts.
    if (m.valid && m.valid->isBool()) {
        m_test = Test::valid;
        m_operand = *m.valid;
    } else if (m.equal) {
        m_test = Test::equal;
        m_operand = *m.equal;
    } else if (m.oneOf && m.oneOf->array()) {
        // The array check here is what allows matches to dereference m_operand.array() without
        // testing it.
        m_test = Test::oneOf;
        m_operand = *m.oneOf;
    } else if (m.period && m.period->isString()) {
        m_test = Test::period;
        // The period's limits are fixed when the filter is built. A filter that is kept goes on
        // using those instants even if the context would later give others.
        const QString period = *m.period->string();
        m_periodStart = seconds(context.periodStart(period));
        m_periodEnd = seconds(context.periodEnd(period));
    } else if (isPair(m.range)) {
        compare(Test::range, m.range->at(0));
        m_high = DefQueryContext::sortKey(m.range->at(1));
    } else if (m.lt) {
        compare(Test::lt, *m.lt);
    } else if (m.lte) {
        compare(Test::lte, *m.lte);
    } else if (m.gt) {
        compare(Test::gt, *m.gt);
    } else if (m.gte) {
        compare(Test::gte, *m.gte);
    } else {
        m_test = Test::never;
    }
}

bool RowFilter::matches(const DefRow &row) const
{
    const auto byPart = [&](const RowFilter &part) { return part.matches(row); };
    switch (m_test) {
    case Test::never:
        return false;
    // With no parts, all accepts every row and any accepts none.
    case Test::all:
        return std::all_of(m_parts.begin(), m_parts.end(), byPart);
    case Test::any:
        return std::any_of(m_parts.begin(), m_parts.end(), byPart);
    case Test::negated:
        return !m_parts.front().matches(row);
    case Test::valid:
        // A null pointer from the reader means the row has no such value. So valid true keeps rows
        // that have one, and valid false keeps rows that lack it.
        return *m_operand.boolean() == (m_reader->read(row) != nullptr);
    case Test::equal: {
        const JSONValue *value = m_reader->read(row);
        // A row without the value fails whatever the operand is.
        return value && *value == m_operand;
    }
    case Test::oneOf: {
        const JSONValue *value = m_reader->read(row);
        const JSONValue::Array &candidates = *m_operand.array();
        return value && std::find(candidates.begin(), candidates.end(), *value) != candidates.end();
    }
    // The ordering tests leave the switch to share one read of the row's sort key below.
    case Test::period:
    case Test::range:
    case Test::lt:
    case Test::lte:
    case Test::gt:
    case Test::gte:
        break;
    }
    const std::optional<SortKey> key = m_reader->sortKey(row);
    // A row without a key fails every ordering test. Under "not" that turns round: not (n < 5)
    // accepts rows that have no n at all.
    return key && matchesKey(*key);
}

bool RowFilter::matchesKey(const SortKey &key) const
{
    switch (m_test) {
    case Test::period:
        // Half-open, so adjoining periods share no instant: from 1000 to 2000, 1999.5 is inside
        // and 2000 belongs to the next. isNumber comes first because a key need not be a number.
        return key.isNumber() && key.number() >= m_periodStart && key.number() < m_periodEnd;
    case Test::range:
        // Both ends count: [2, 5] accepts 2 and 5. The bounds are not swapped, so [5, 2] accepts
        // no number.
        return *m_low <= key && key <= *m_high;
    case Test::lt:
        return key < *m_low;
    case Test::lte:
        return key <= *m_low;
    case Test::gt:
        return key > *m_low;
    case Test::gte:
        return key >= *m_low;
    default:
        return false;
    }
}

} // namespace vorn
