#pragma once

#include "renderer/Renderer.h"

#include <QString>

namespace vorn {

// A named icon of the application's own icon set, drawn in the foreground colour inside a
// square of `size` × `scale` points. A name is a resource name only: letters, digits and "-";
// any other name, or one without an icon, leaves the square empty.
struct LucideIcon
{
    QString name;
    double size = 15;
    // Follows the body text style; 1 at the default text size.
    double scale = 1;

    View body() const;

    // The resource path of an icon name, old names mapped to the current ones; empty when the
    // name is not a resource name or no icon has it.
    static QString resourcePath(const QString &name);
};

} // namespace vorn
