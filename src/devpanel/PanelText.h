#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace vorn {

// How the panel shows text: server and page texts cut to what a row can show, the few text
// styles of the panel, and its colours.

// Texts from the server or the page may be a megabyte long; laying all of that out takes seconds
// each time a section is refreshed. Beyond this many characters (grapheme clusters) only the start
// and "…" are shown.
inline constexpr int maxShownCharacters = 1000;
QString shownText(const QString &text);

// Hours, minutes and seconds in the user's locale (with its AM/PM marker where it uses one).
QString timeOfDay(const QDateTime &at);

// Text styles relative to the widget's own font.
QFont captionFont(const QFont &base);
QFont calloutFont(const QFont &base);
QFont caption2Font(const QFont &base);
// The system's fixed-pitch font at the size of `styled`.
QFont monospaced(const QFont &styled);

// Failed texts: the application's error colour.
QColor errorColor();
// Sets a widget's text colour; an invalid colour goes back to the palette's own.
void setTextColor(QWidget *widget, const QColor &color);
// The palette's colour for secondary and tertiary texts.
QColor secondaryColor(const QWidget *widget);
QColor tertiaryColor(const QWidget *widget);

// A label for a text shown as written, never as markup, that wraps and can be selected. Its
// minimum width is one pixel, so a long word is clipped instead of widening the panel.
QLabel *plainLabel(const QString &text, QWidget *parent);

// A text from the server or the page in a list row, copied whole like every text of the panel: a
// plain label when it is shown whole, or else a SelectableText, which shows it cut. Text edits
// made a refresh of 100 command rows take four times as long as labels do (sanitizer build), and
// nearly all of these texts are short.
QWidget *serverText(const QString &text, QWidget *parent);

} // namespace vorn
