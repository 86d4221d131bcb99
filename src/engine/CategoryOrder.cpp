/*
 * Turns raw category values into what lists and charts need: a label to show, an order, a position
 * in that order and a text key. Labels and order both come from the field model, except that the
 * field name "kind" is answered from the records' kinds. Keys are built from the value alone,
 * recursively for arrays and objects, so they do not change with the model. Category keys and time
 * keys share one number writer.
 */
#include "engine/CategoryOrder.h"

#include "definitions/DefModel.h"

#include <QStringList>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vorn {

namespace {

// Empty for a field that is unknown or has no options; categoryOrder then leaves the values as
// given. "kind" does not reach the field lookup, even when no kinds are declared.
QStringList declaredValues(const DefModel &model, const QString &field)
{
    QStringList declared;
    if (field == u"kind") {
        if (model.records && model.records->kinds) {
            for (const DefKind &kind : *model.records->kinds)
                declared.append(kind.value);
        }
        return declared;
    }
    const std::optional<DefField> modelField = model.field(field);
    if (modelField && modelField->options) {
        for (const DefOption &option : *modelField->options)
            declared.append(option.value);
    }
    return declared;
}

QString numberKey(double x)
{
    if (std::isnan(x))
        return u"nan"_s;
    if (std::isinf(x))
        return x > 0 ? u"inf"_s : u"-inf"_s;
    // Fixed notation can be long: the largest double takes 309 digits and the smallest ones more
    // than 320 characters, so 400 holds any finite number.
    char buffer[400];
    // -0 equals 0, so both must give one key.
    const auto end
        = std::to_chars(buffer, buffer + sizeof buffer, x == 0 ? 0.0 : x, std::chars_format::fixed).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

// Appends to one string, so nested values build a single key: the array [1,"a"] becomes [#1,"a",].
// The # is what stops a number's key from reading as a bare number.
void appendKey(QString &into, const JSONValue &value)
{
    switch (value.kind()) {
    case JSONValue::Kind::String:
        // Texts compare by canonical equivalence, so their keys are written in NFC. Quoting
        // keeps the text "~" apart from the missing value and a text "1" apart from the number.
        into += u'"' + nfc(*value.string()).replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s) + u'"';
        return;
    case JSONValue::Kind::Number:
        into += u'#' + numberKey(*value.number());
        return;
    case JSONValue::Kind::Bool:
        into += *value.boolean() ? u"true"_s : u"false"_s;
        return;
    case JSONValue::Kind::Null:
        into += u"null"_s;
        return;
    case JSONValue::Kind::Array: {
        into += u'[';
        for (const JSONValue &item : *value.array()) {
            appendKey(into, item);
            into += u',';
        }
        into += u']';
        return;
    }
    case JSONValue::Kind::Object: {
        // Member names compare by canonical equivalence as well; order them by their NFC form.
        std::map<QString, const JSONValue *> members;
        for (const auto &[name, member] : *value.object())
            members.emplace(nfc(name), &member);
        into += u'{';
        for (const auto &[name, member] : members) {
            appendKey(into, JSONValue(name));
            into += u':';
            appendKey(into, *member);
            into += u',';
        }
        into += u'}';
        return;
    }
    }
}

} // namespace

// A boolean field never reads "None": a missing value, or one that is not a boolean, gives "No". A
// kind or option that is not declared shows its own text.
QString categoryLabel(const DefModel &model, const QString &field, const CategoryValue &value)
{
    const std::optional<QString> text = value ? value->string() : std::nullopt;
    if (field == u"kind") {
        if (!text)
            return u"None"_s;
        if (model.records && model.records->kinds) {
            for (const DefKind &kind : *model.records->kinds) {
                if (kind.value == *text)
                    return kind.title;
            }
        }
        return *text;
    }
    const std::optional<DefField> modelField = model.field(field);
    if (modelField && modelField->type == DefFieldType::Boolean)
        return value && value->boolean() == true ? u"Yes"_s : u"No"_s;
    if (!text)
        return u"None"_s;
    if (!modelField)
        return *text;
    const std::optional<DefOption> option = modelField->option(*text);
    return option ? option->title : *text;
}

std::vector<CategoryValue> categoryOrder(
    const DefModel &model, const QString &field, const std::vector<CategoryValue> &values)
{
    std::vector<CategoryValue> ordered;
    ordered.reserve(values.size());
    std::vector<bool> placed(values.size(), false);
    for (const QString &declared : declaredValues(model, field)) {
        const CategoryValue candidate = JSONValue(declared);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!placed[i] && values[i] == candidate) {
                ordered.push_back(values[i]);
                placed[i] = true;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!placed[i])
            ordered.push_back(values[i]);
    }
    return ordered;
}

qsizetype categoryIndex(const QString &groupId, const std::vector<CategoryValue> &order,
    const std::map<QString, CategoryValue> &groupValues)
{
    auto recorded = groupValues.find(groupId);
    // A group without a recorded value is looked up as the missing value, so it shares that
    // category's position when the order has one.
    const CategoryValue value = recorded == groupValues.end() ? std::nullopt : recorded->second;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == value)
            return qsizetype(i);
    }
    return qsizetype(order.size());
}

QString categoryKey(const CategoryValue &value)
{
    if (!value)
        return u"~"_s;
    QString key;
    appendKey(key, *value);
    return key;
}

QString secondsKey(double seconds)
{
    QString key = numberKey(seconds);
    // Both "nan" and "inf" contain an n, so neither gets a fraction. 0.5 already has its point.
    if (!key.contains(u'.') && !key.contains(u'n'))
        key += u".0"_s;
    return key;
}

} // namespace vorn
