#include "definitions/DefKind.h"

#include "definitions/DefModel.h"
#include "definitions/TolerantRead.h"

#include <QList>
#include <unicode/uchar.h>

namespace vorn {

using namespace Qt::StringLiterals;

namespace {

// Letters and case-ignorable marks (apostrophes, combining marks, ...) continue a word; anything
// else (white space, "_", "-", a digit) starts a new one. The titles are the ones a device shows
// for the same kinds, so a digit breaks a word as it does there: "2nd_floor" becomes "2Nd_Floor".
bool continuesWord(char32_t c)
{
    return QChar::isLetter(c) || u_hasBinaryProperty(UChar32(c), UCHAR_CASE_IGNORABLE);
}

// Every word's first letter in title case, its other letters in lower case.
QString capitalized(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const char32_t c : text.toUcs4()) {
        char32_t mapped = c;
        if (QChar::isLetter(c))
            mapped = wordStart ? QChar::toTitleCase(c) : QChar::toLower(c);
        result.append(QString::fromUcs4(&mapped, 1));
        wordStart = !continuesWord(c);
    }
    return result;
}

} // namespace

std::optional<DefKind> DefKind::fromSchema(const JSONValue &schema)
{
    const JSONValue &properties = schema[u"properties"_s];
    std::optional<QString> value = properties[u"kind"_s][u"const"_s].string();
    if (!properties.isObject() || !value)
        return std::nullopt;

    DefKind kind;
    kind.title = schema[u"title"_s].string().value_or(capitalized(*value));
    kind.value = *std::move(value);
    kind.icon = schema[u"x-icon"_s].string();
    kind.fields = DefModel::fields(&properties, { u"kind"_s });
    kind.required = tolerant::textSet(schema[u"required"_s]);
    kind.required.erase(u"kind"_s);
    return kind;
}

} // namespace vorn
