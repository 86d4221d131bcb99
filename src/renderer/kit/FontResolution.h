#pragma once

#include "renderer/core/Font.h"

#include <QString>
#include <map>
#include <optional>

namespace vorn {

struct DefTheme;

// The text style of an exact name ("largeTitle", "caption2", ...), or none.
std::optional<TextStyle> textStyleNamed(const std::optional<QString> &name);

// Text style name to the theme font role it takes its design from; names not listed use "body".
const std::map<QString, QString> &fontRoles();

// A node's font from its font keys: the style by name (else `defaultStyle`), the design by the
// node or by the theme's font for the style's role, a size scale and a weight name.
Font resolveFont(const std::optional<QString> &fontName, const std::optional<QString> &weightName,
    const std::optional<QString> &designName, double scale, const DefTheme &theme, TextStyle defaultStyle);

} // namespace vorn
