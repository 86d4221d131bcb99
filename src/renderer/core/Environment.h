#pragma once

#include "renderer/core/Color.h"
#include "renderer/core/Font.h"
#include "renderer/core/Geometry.h"

#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>

namespace vorn {

// Values handed down the tree from a view to everything inside it. A modifier changes them for
// its content only.
struct Environment
{
    Appearance appearance = Appearance::Light;
    // The text and symbol colour; the label colour of the appearance when unset.
    std::optional<AppearanceColor> foreground;
    Font font = Font::style(TextStyle::Body);
    // At most this many lines of text; unlimited when unset.
    std::optional<int> lineLimit;
    HorizontalAlignment multilineTextAlignment = HorizontalAlignment::Leading;
    // Text that would be cut may shrink its font down to this share of its size first.
    double minimumScaleFactor = 1;
    // The card surface colour; the kit's card fill when unset.
    std::optional<AppearanceColor> vornCardFill;
    FontFamilies fontFamilies;
    // Device pixels per device-independent pixel of the surface the tree is painted on: the
    // ratio of the window that shows it (2 on most high-density screens), 1 off screen.
    double devicePixelRatio = 1;
    // Flags and values that node views add for their content ("defBeside", "defFillsCell", ...).
    std::map<QString, QVariant> values;

    // The stack a spacer or divider stands in, which decides the axis it grows along. Stacks set
    // it for their children; other containers clear it.
    std::optional<Axis> stackAxis;

    friend bool operator==(const Environment &, const Environment &) = default;

    bool flag(const QString &name) const
    {
        auto it = values.find(name);
        return it != values.end() && it->second.toBool();
    }
};

using EnvironmentPtr = std::shared_ptr<const Environment>;

} // namespace vorn
