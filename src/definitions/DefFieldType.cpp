/*
 * Maps field types to their raw texts and back by searching one shared table, so the two
 * directions cannot disagree.
 */
#include "definitions/DefFieldType.h"

#include <array>

namespace vorn {

namespace {

// A new enum case needs a row here and a larger array size. Without a row, its raw text is empty
// and no text reads back as that type.
constexpr std::array<std::pair<DefFieldType, const char16_t *>, 14> rawValues { {
    { DefFieldType::Text, u"text" },
    { DefFieldType::Number, u"number" },
    { DefFieldType::Boolean, u"boolean" },
    { DefFieldType::Choice, u"choice" },
    { DefFieldType::Date, u"date" },
    { DefFieldType::Datetime, u"datetime" },
    { DefFieldType::Time, u"time" },
    { DefFieldType::Url, u"url" },
    { DefFieldType::Duration, u"duration" },
    { DefFieldType::List, u"list" },
    { DefFieldType::Checklist, u"checklist" },
    { DefFieldType::Ingredients, u"ingredients" },
    { DefFieldType::Location, u"location" },
    { DefFieldType::Image, u"image" },
} };

} // namespace

QString rawValue(DefFieldType type)
{
    for (const auto &[candidate, raw] : rawValues) {
        if (candidate == type)
            return QString::fromUtf16(raw);
    }
    return {};
}

std::optional<DefFieldType> defFieldTypeFromRawValue(QStringView raw)
{
    for (const auto &[type, text] : rawValues) {
        // The comparison is case-sensitive: "date" gives Date, "Date" gives none.
        if (raw == QStringView(text))
            return type;
    }
    return std::nullopt;
}

} // namespace vorn
