// DefQueryContext: filter predicates and their well-formedness.

#include "engine/DefQueryContext.h"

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

bool isPair(const JSONValue *value)
{
    return value && value->array() && value->array()->size() == 2;
}

// The members a predicate may hold, gathered in one pass over the object. A predicate is
// tested once per row, and looking each name up in turn would cost a dozen map searches.
struct PredicateMembers
{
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

double seconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

std::optional<QString> DefQueryContext::filterError(const JSONValue &predicate)
{
    const auto *object = predicate.object();
    if (!object)
        return QStringLiteral("not an object");
    if (object->empty())
        return QStringLiteral("no field");

    const auto firstError = [](const JSONValue::Array &items) -> std::optional<QString> {
        for (const JSONValue &item : items) {
            if (auto error = filterError(item))
                return error;
        }
        return std::nullopt;
    };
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

    const bool supported = predicate[keyValid].isBool() || predicate.find(keyEqual)
        || predicate[keyOneOf].isArray() || predicate[keyPeriod].isString()
        || isPair(predicate.find(keyRange)) || predicate.find(keyLt) || predicate.find(keyLte)
        || predicate.find(keyGt) || predicate.find(keyGte);
    if (!supported)
        return QStringLiteral("no supported operator");
    return std::nullopt;
}

bool DefQueryContext::matches(const JSONValue &predicate, const DefRow &row) const
{
    const auto *object = predicate.object();
    if (!object || object->empty())
        return false;
    const PredicateMembers m(*object);

    if (m.all && m.all->array()) {
        const auto &items = *m.all->array();
        return std::all_of(
            items.begin(), items.end(), [&](const JSONValue &item) { return matches(item, row); });
    }
    if (m.any && m.any->array()) {
        const auto &items = *m.any->array();
        return std::any_of(
            items.begin(), items.end(), [&](const JSONValue &item) { return matches(item, row); });
    }
    if (m.negated)
        return !matches(*m.negated, row);

    const auto field = m.field ? m.field->string() : std::nullopt;
    if (!field)
        return false;
    const std::optional<JSONValue> value = row.value(*field);

    if (m.valid && m.valid->isBool())
        return *m.valid->boolean() == value.has_value();
    if (!value)
        return false;

    if (m.equal)
        return *value == *m.equal;
    if (m.oneOf && m.oneOf->array()) {
        const auto &candidates = *m.oneOf->array();
        return std::find(candidates.begin(), candidates.end(), *value) != candidates.end();
    }

    const SortKey key = sortKey(*value);
    if (m.period && m.period->isString()) {
        if (!key.isNumber())
            return false;
        const QString period = *m.period->string();
        return key.number() >= seconds(periodStart(period)) && key.number() < seconds(periodEnd(period));
    }
    if (isPair(m.range))
        return sortKey(m.range->at(0)) <= key && key <= sortKey(m.range->at(1));
    if (m.lt)
        return key < sortKey(*m.lt);
    if (m.lte)
        return key <= sortKey(*m.lte);
    if (m.gt)
        return key > sortKey(*m.gt);
    if (m.gte)
        return key >= sortKey(*m.gte);
    return false;
}

} // namespace vorn
