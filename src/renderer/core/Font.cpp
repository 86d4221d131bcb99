/*
 * Describes fonts as plain values and turns them into QFonts. The factories fill in a size with
 * either a design or a named family, the modifiers return changed copies, and toQFont() joins the
 * result with the environment's families at the end, so a Font stays independent of the families
 * in use.
 */
#include "renderer/core/Font.h"

#include <QStringList>

namespace vorn {

Font Font::system(double size, FontWeight weight, FontDesign design)
{
    // The family stays empty, which is how toQFont() knows to choose by design.
    Font font;
    font.m_size = size;
    font.m_weight = weight;
    font.m_design = design;
    return font;
}

Font Font::style(TextStyle style, FontDesign design)
{
    return system(textStyleSize(style), textStyleWeight(style), design);
}

Font Font::custom(const QString &family, double size)
{
    Font font;
    font.m_family = family;
    font.m_size = size;
    return font;
}

Font Font::weight(FontWeight weight) const
{
    Font font = *this;
    font.m_weight = weight;
    return font;
}

Font Font::monospacedDigit() const
{
    // toQFont() does not carry this flag over, so it has to be read from the Font itself.
    Font font = *this;
    font.m_monospacedDigits = true;
    return font;
}

double textStyleSize(TextStyle style)
{
    switch (style) {
    case TextStyle::LargeTitle:
        return 34;
    case TextStyle::Title:
        return 28;
    case TextStyle::Title2:
        return 22;
    case TextStyle::Title3:
        return 20;
    case TextStyle::Headline:
    case TextStyle::Body:
        return 17;
    case TextStyle::Subheadline:
        return 15;
    case TextStyle::Callout:
        return 16;
    case TextStyle::Footnote:
        return 13;
    case TextStyle::Caption:
        return 12;
    case TextStyle::Caption2:
        return 11;
    }
    // Reached only by a value outside the enum; it gets the Body size.
    return 17;
}

FontWeight textStyleWeight(TextStyle style)
{
    return style == TextStyle::Headline ? FontWeight::Semibold : FontWeight::Regular;
}

QFont toQFont(const Font &font, const FontFamilies &families)
{
    QFont qfont;
    // A named family wins over the design, which is then ignored along with the environment's
    // families.
    if (!font.family().isEmpty()) {
        qfont.setFamilies(QStringList { font.family() });
    } else {
        switch (font.design()) {
        case FontDesign::Default:
            // With no default family named, the QFont keeps the application's own.
            if (!families.defaultFamily.isEmpty())
                qfont.setFamilies(QStringList { families.defaultFamily });
            break;
        case FontDesign::Serif:
            // The hint steers Qt's substitution when the family is not installed.
            qfont.setStyleHint(QFont::Serif);
            qfont.setFamilies(
                QStringList { families.serif.isEmpty() ? QStringLiteral("serif") : families.serif });
            break;
        case FontDesign::Monospaced:
            qfont.setStyleHint(QFont::Monospace);
            qfont.setFamilies(QStringList {
                families.monospaced.isEmpty() ? QStringLiteral("monospace") : families.monospaced });
            break;
        case FontDesign::Rounded:
            // Few desktops carry a rounded face; without one the default family stands in.
            if (!families.rounded.isEmpty())
                qfont.setFamilies(QStringList { families.rounded });
            else if (!families.defaultFamily.isEmpty())
                qfont.setFamilies(QStringList { families.defaultFamily });
            break;
        }
    }
    // QFont takes only sizes above 0. The comparison is also false for NaN, so that becomes 1 as
    // well.
    qfont.setPointSizeF(font.size() > 0 ? font.size() : 1);
    switch (font.weight()) {
    case FontWeight::Regular:
        qfont.setWeight(QFont::Normal);
        break;
    case FontWeight::Medium:
        qfont.setWeight(QFont::Medium);
        break;
    case FontWeight::Semibold:
        qfont.setWeight(QFont::DemiBold);
        break;
    case FontWeight::Bold:
        qfont.setWeight(QFont::Bold);
        break;
    }
    // Hinting would fit glyphs to the pixel grid of one size; without it, text measured at one
    // scale keeps its proportions when painted at another.
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

} // namespace vorn
