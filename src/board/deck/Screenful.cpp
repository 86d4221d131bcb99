#include "board/deck/Screenful.h"

#include <QTextBoundaryFinder>
#include <cmath>

namespace vorn {

QString screenful(const QString &text, double fontSize, QSizeF area)
{
    if (!(fontSize > 0) || !(area.width() > 0) || !(area.height() > 0))
        return {};
    const double columns = std::ceil(area.width() / (fontSize / 5));
    const double rows = std::ceil(area.height() / fontSize);
    const double capacity = columns * rows;
    // A character is at least one UTF-16 unit, so a text with no more units than that fits.
    if (!(capacity < double(text.size())))
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype shown = 0; shown < qsizetype(capacity); ++shown) {
        end = finder.toNextBoundary();
        if (end < 0)
            return text;
    }
    return text.left(end);
}

} // namespace vorn
