#include "renderer/text/TextKey.h"

namespace vorn {

QString textKey(const AttributedText &text, const QFont &font, bool strikethrough)
{
    QString key = font.key() + QChar(0x1F) + (strikethrough ? QLatin1Char('s') : QLatin1Char('-'));
    for (const TextSpan &span : text.spans) {
        key += QChar(0x1F) + QString::number(span.start) + QLatin1Char(',') + QString::number(span.length)
            + QLatin1Char(',')
            + QString::number(int(span.strong) | int(span.emphasis) << 1 | int(span.code) << 2
                | int(span.strikethrough) << 3)
            + QLatin1Char(',') + span.link;
    }
    return key + QChar(0x1E) + text.text;
}

} // namespace vorn
