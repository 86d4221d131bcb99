#pragma once

#include "renderer/view/View.h"

#include <QImage>
#include <QString>
#include <functional>

namespace vorn {

// Named symbol images ("calendar", "tray", ...) come from whoever ships icon artwork: the
// provider answers an image for a name at a pixel size, or a null image.
using SymbolProvider = std::function<QImage(const QString &name, int pixelSize)>;
void setSymbolProvider(SymbolProvider provider);

// The symbol `name` as a square of `size` points drawn in the foreground colour; an empty square
// when no provider knows the name.
View SymbolImage(const QString &name, double size);

} // namespace vorn
