#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace vorn {

// The kind of value a board field holds. Case order matters only for listing.
enum class DefFieldType {
    Text,
    Number,
    Boolean,
    Choice,
    Date,
    Datetime,
    Time,
    Url,
    Duration,
    List,
    Checklist,
    Ingredients,
    Location,
    Image,
};

// "text", "number", ... "image".
QString rawValue(DefFieldType type);
// The type whose raw text is exactly `raw`; none otherwise.
std::optional<DefFieldType> defFieldTypeFromRawValue(QStringView raw);

} // namespace vorn
