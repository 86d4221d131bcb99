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

    if (const auto *all = predicate[keyAnd].array()) {
        return std::all_of(
            all->begin(), all->end(), [&](const JSONValue &item) { return matches(item, row); });
    }
    if (const auto *any = predicate[keyOr].array()) {
        return std::any_of(
            any->begin(), any->end(), [&](const JSONValue &item) { return matches(item, row); });
    }
    if (const JSONValue *negated = predicate.find(keyNot))
        return !matches(*negated, row);

    const auto field = predicate[keyField].string();
    if (!field)
        return false;
    const std::optional<JSONValue> value = row.value(*field);

    if (const auto valid = predicate[keyValid].boolean())
        return *valid == value.has_value();
    if (!value)
        return false;

    if (const JSONValue *equal = predicate.find(keyEqual))
        return *value == *equal;
    if (const auto *candidates = predicate[keyOneOf].array())
        return std::find(candidates->begin(), candidates->end(), *value) != candidates->end();

    const SortKey key = sortKey(*value);
    if (const auto period = predicate[keyPeriod].string()) {
        if (!key.isNumber())
            return false;
        return key.number() >= seconds(periodStart(*period)) && key.number() < seconds(periodEnd(*period));
    }
    if (const JSONValue *range = predicate.find(keyRange); isPair(range)) {
        return sortKey(range->at(0)) <= key && key <= sortKey(range->at(1));
    }
    if (const JSONValue *bound = predicate.find(keyLt))
        return key < sortKey(*bound);
    if (const JSONValue *bound = predicate.find(keyLte))
        return key <= sortKey(*bound);
    if (const JSONValue *bound = predicate.find(keyGt))
        return key > sortKey(*bound);
    if (const JSONValue *bound = predicate.find(keyGte))
        return key >= sortKey(*bound);
    return false;
}

} // namespace vorn
