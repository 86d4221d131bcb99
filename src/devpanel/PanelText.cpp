/*
 * Helpers with which the panel's sections cut, style and colour their texts. shownText() sets the
 * limit that the others build on: serverText() compares its result with the input to choose
 * between a light label and a SelectableText, which cuts by the same function. The font helpers
 * derive a new font from the one passed in and leave that one as it was.
 */
#include "devpanel/PanelText.h"

#include "definitions/Palettes.h"
#include "devpanel/SelectableText.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QTextBoundaryFinder>

namespace vorn {

QString shownText(const QString &text)
{
    // size() counts UTF-16 units and a grapheme has at least one, so a text this short needs no
    // search for boundaries.
    if (text.size() <= maxShownCharacters)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // Walks at most 1000 graphemes, however long the text. 1001 letters give 1000 and the mark,
    // while 1000 flag emoji, at four units each, reach the end within the loop and are returned
    // whole.
    for (int shown = 0; shown < maxShownCharacters; ++shown) {
        end = finder.toNextBoundary();
        if (end < 0 || end == text.size())
            return text;
    }
    return text.left(end) + QChar(0x2026);
}

QString timeOfDay(const QDateTime &at)
{
    // The long format without the zone it adds.
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    // A format such as "h:mm:ss AP t" becomes "h:mm:ss AP " and is then trimmed.
    format.remove(QLatin1Char('t'));
    return locale.toString(at.toLocalTime().time(), format.trimmed());
}

namespace {

QFont scaled(const QFont &base, double factor)
{
    QFont font = base;
    // A font sized in pixels reports a point size of -1. Its pixel size is a whole number that
    // must stay above 0: 12 scaled by 0.85 gives 10.
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * factor);
    else
        font.setPixelSize(qMax(1, qRound(base.pixelSize() * factor)));
    return font;
}

} // namespace

QFont captionFont(const QFont &base)
{
    return scaled(base, 0.85);
}

QFont calloutFont(const QFont &base)
{
    return scaled(base, 0.95);
}

QFont caption2Font(const QFont &base)
{
    return scaled(base, 0.8);
}

QFont monospaced(const QFont &styled)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (styled.pointSizeF() > 0)
        font.setPointSizeF(styled.pointSizeF());
    else
        font.setPixelSize(styled.pixelSize());
    return font;
}

QColor errorColor()
{
    static const QColor color(statusPalette().at(QStringLiteral("error")).light);
    return color;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    // Only the roles set here count; the rest still comes from the parent.
    QPalette palette;
    // With an invalid colour the palette stays without roles of its own, and setting it drops a
    // colour given earlier.
    if (color.isValid()) {
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
    }
    widget->setPalette(palette);
}

QColor secondaryColor(const QWidget *widget)
{
    return widget->palette().color(QPalette::PlaceholderText);
}

QColor tertiaryColor(const QWidget *widget)
{
    QColor color = secondaryColor(widget);
    // Scales the alpha the colour already has: 0.5 becomes 0.35.
    color.setAlphaF(color.alphaF() * 0.7f);
    return color;
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(1);
    return label;
}

QWidget *serverText(const QString &text, QWidget *parent)
{
    // Equal also for 1000 characters followed by a single "…", since cutting that gives the same
    // text.
    if (shownText(text) == text)
        return plainLabel(text, parent);
    auto *cut = new SelectableText(parent);
    cut->setText(text);
    return cut;
}

} // namespace vorn
