#pragma once

#include <QSizeF>
#include <QString>

namespace vorn {

// The start of a server text that could fill an area of `area` points at `fontSize` points, cut
// between user-visible characters; the whole text when it is shorter. Texts from the server may
// be megabytes long, and laying all of that out would stall the window on every redraw, while
// an area can show only so much: ordinary characters are no narrower than a fifth of the font
// size and lines no lower than the font size, so what follows the cut would never be seen.
QString screenful(const QString &text, double fontSize, QSizeF area);

} // namespace vorn
