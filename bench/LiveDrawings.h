#pragma once

// The live drawings of the soaks: every one holds texts never seen before. A drawing holds a
// heading, a body beside a column of three labels and a narrow side note, and a footnote: a stack
// offers each text of the row no width and every width, and the row shares out the card's width.
// The body is 200 to 2,000 characters of words, digits, Korean, Chinese, emoji, Arabic or Thai in
// turn; every sixtieth is a transcript of 16,800 characters.

#include "LongTexts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <iterator>

namespace vorn::bench {

inline QJsonObject textNode(const QString &content, const char *font = nullptr)
{
    QJsonObject node { { QStringLiteral("type"), QStringLiteral("Text") },
        { QStringLiteral("text"), content } };
    if (font)
        node.insert(QStringLiteral("font"), QString::fromUtf8(font));
    return node;
}

inline QJsonObject stackNode(const char *type, QJsonArray children)
{
    return { { QStringLiteral("type"), QString::fromUtf8(type) },
        { QStringLiteral("alignment"), QStringLiteral("leading") }, { QStringLiteral("spacing"), 8 },
        { QStringLiteral("children"), children } };
}

inline QString liveBody(int n)
{
    if (n % 60 == 0)
        return words(16800, n);
    QString (*const kinds[])(int, int)
        = { words, digits, koreanWithoutSpaces, chinese, emojiSequences, arabicWords, thai };
    QString made = kinds[n % std::size(kinds)](200 + n * 997 % 1800, n);
    // Cut where it was cut, an emoji may end in half a surrogate pair, which no server sends.
    if (made.back().isHighSurrogate())
        made.chop(1);
    return made;
}

// The tree of drawing `n`, every text of it new.
inline QJsonObject liveDrawing(int n)
{
    const QString number = QString::number(n);
    const QJsonArray labels { textNode(number + QStringLiteral(" km")),
        textNode(QStringLiteral("Updated ") + number + QStringLiteral(" seconds ago")),
        textNode(QStringLiteral("\uC8FC\uBB38 ") + number) };
    const QJsonArray row { textNode(liveBody(n)), stackNode("VStack", labels),
        textNode(
            QStringLiteral("Side note ") + number + QStringLiteral(": check the last delivery first.")) };
    return stackNode("VStack",
        { textNode(QStringLiteral("Delivery ") + number, "headline"), stackNode("HStack", row),
            textNode(QStringLiteral("Sent by the kitchen at ") + number, "footnote") });
}

// The least definition a live drawing is drawn with.
inline QJsonObject liveDefinition()
{
    return { { QStringLiteral("data"), QJsonObject() } };
}

} // namespace vorn::bench
