#pragma once

#include "definitions/ColorPair.h"
#include "protocol/JSONValue.h"

#include <QString>
#include <map>
#include <optional>

namespace vorn {

// A board's theme: named colours, font designs per role, corner and density styles.
struct DefTheme
{
    // Colour name to colour pair, stored as written (not validated or normalised).
    std::map<QString, ColorPair> colors;
    // Font role ("title", "body", ...) to font design ("serif", "rounded", ...).
    std::map<QString, QString> fonts;
    QString corners = QStringLiteral("soft");
    QString density = QStringLiteral("regular");
    std::optional<QString> banner;

    // Reads the "theme" member tolerantly: absent, mistyped or malformed parts take defaults.
    static DefTheme fromJSON(const JSONValue *json);

    // 0.75 for "compact", 1.3 for "airy", otherwise 1.
    double densityScale() const;
    // Corner radius of cards and tiles: 8 "square", 28 "round", otherwise 22.
    double cornerRadius() const;
    // Corner radius of images and node backgrounds: 4 "square", 20 "round", otherwise 16.
    double smallCornerRadius() const;

    friend bool operator==(const DefTheme &, const DefTheme &) = default;
};

} // namespace vorn
