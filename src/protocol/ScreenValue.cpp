#include "protocol/ScreenValue.h"

#include <charconv>
#include <cmath>

namespace vorn {

namespace {

// The value with every number that is not finite replaced by null, or none when it holds none,
// so that values without such numbers are shared rather than copied.
std::optional<JSONValue> withoutInfinities(const JSONValue &value)
{
    if (const auto x = value.number())
        return std::isfinite(*x) ? std::nullopt : std::optional<JSONValue>(JSONValue());
    if (const JSONValue::Array *items = value.array()) {
        std::optional<JSONValue::Array> changed;
        for (std::size_t i = 0; i < items->size(); ++i) {
            auto replacement = withoutInfinities((*items)[i]);
            if (!replacement)
                continue;
            if (!changed)
                changed = *items;
            (*changed)[i] = std::move(*replacement);
        }
        return changed ? std::optional<JSONValue>(JSONValue(std::move(*changed))) : std::nullopt;
    }
    if (const JSONValue::Object *members = value.object()) {
        std::optional<JSONValue::Object> changed;
        for (const auto &[key, member] : *members) {
            auto replacement = withoutInfinities(member);
            if (!replacement)
                continue;
            if (!changed)
                changed = *members;
            changed->insert_or_assign(key, std::move(*replacement));
        }
        return changed ? std::optional<JSONValue>(JSONValue(std::move(*changed))) : std::nullopt;
    }
    return std::nullopt;
}

// 2^63: the first whole double beyond the signed 64-bit range.
constexpr double int64Limit = 9223372036854775808.0;

QString numberDescription(double x)
{
    // Whole means equal to the nearest integer, halves rounding away from zero; NaN never is.
    const bool whole = std::round(x) == x;
    if (whole && x >= -int64Limit && x < int64Limit)
        return QString::number(std::int64_t(x)); // -0 becomes 0
    // Shortest text that reads back as the same double; plain from 0.0001 up, as exponents below
    // that and for whole numbers too large for the plain integer form above.
    char buffer[64];
    const auto format
        = !whole && std::fabs(x) >= 1e-4 ? std::chars_format::fixed : std::chars_format::scientific;
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, format);
    if (error != std::errc())
        return QString::number(x);
    return QString::fromLatin1(buffer, end - buffer);
}

} // namespace

ScreenValue::ScreenValue(const Array &items)
{
    JSONValue::Array json;
    json.reserve(items.size());
    for (const ScreenValue &item : items)
        json.push_back(item.m_json);
    m_json = JSONValue(std::move(json));
}

ScreenValue::ScreenValue(const Object &members)
{
    JSONValue::Object json;
    for (const auto &[key, member] : members)
        json.emplace(key, member.m_json);
    m_json = JSONValue(std::move(json));
}

ScreenValue ScreenValue::fromJSON(const JSONValue &value)
{
    auto replacement = withoutInfinities(value);
    return ScreenValue(replacement ? std::move(*replacement) : value);
}

Result<ScreenValue, QString> ScreenValue::parse(QByteArrayView utf8)
{
    auto json = JSONValue::parse(utf8, JSONValue::Overflow::KeepInfinite);
    if (!json.ok())
        return Result<ScreenValue, QString>::failure(json.error());
    return fromJSON(json.value());
}

ScreenValue::Kind ScreenValue::kind() const
{
    switch (m_json.kind()) {
    case JSONValue::Kind::String:
        return Kind::String;
    case JSONValue::Kind::Number:
        return Kind::Number;
    case JSONValue::Kind::Bool:
        return Kind::Bool;
    case JSONValue::Kind::Array:
        return Kind::Array;
    case JSONValue::Kind::Object:
        return Kind::Object;
    case JSONValue::Kind::Null:
        break;
    }
    return Kind::Null;
}

QString ScreenValue::description() const
{
    switch (kind()) {
    case Kind::String:
        return u'"' + *m_json.string() + u'"';
    case Kind::Number:
        return numberDescription(*m_json.number());
    case Kind::Bool:
        return *m_json.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Null:
        return QStringLiteral("null");
    case Kind::Array:
        return u'[' + QString::number(m_json.array()->size()) + QStringLiteral(" items]");
    case Kind::Object:
        return u'{' + QString::number(m_json.object()->size()) + QStringLiteral(" keys}");
    }
    return QStringLiteral("null");
}

} // namespace vorn
