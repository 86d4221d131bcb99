/*
 * Picks a font in three steps: name to text style, design from the node or else from the theme's
 * role, then size, design and weight combined. The lookups answer nothing for a name they don't
 * know, and resolveFont supplies the fallback. The reading font is registered on demand, at the
 * first node that asks for it.
 */
#include "renderer/kit/FontResolution.h"

#include "definitions/DefTheme.h"
#include "renderer/kit/ResourceFont.h"

namespace vorn {

namespace {

std::optional<FontDesign> systemDesign(const QString &name)
{
    if (name == QLatin1String("serif"))
        return FontDesign::Serif;
    if (name == QLatin1String("monospaced"))
        return FontDesign::Monospaced;
    if (name == QLatin1String("rounded"))
        return FontDesign::Rounded;
    return std::nullopt;
}

// An empty optional compares unequal to the text, so callers need no check of their own.
bool isReadingDesign(const std::optional<QString> &design)
{
    return design == QLatin1String("quattro");
}

// An unknown name gives none, just as a missing one does, and resolveFont then leaves the weight
// alone.
std::optional<FontWeight> weightNamed(const std::optional<QString> &name)
{
    if (name == QLatin1String("medium"))
        return FontWeight::Medium;
    if (name == QLatin1String("semibold"))
        return FontWeight::Semibold;
    if (name == QLatin1String("bold"))
        return FontWeight::Bold;
    if (name == QLatin1String("regular"))
        return FontWeight::Regular;
    return std::nullopt;
}

} // namespace

std::optional<TextStyle> textStyleNamed(const std::optional<QString> &name)
{
    static const std::map<QString, TextStyle> styles {
        { QStringLiteral("largeTitle"), TextStyle::LargeTitle },
        { QStringLiteral("title"), TextStyle::Title },
        { QStringLiteral("title2"), TextStyle::Title2 },
        { QStringLiteral("title3"), TextStyle::Title3 },
        { QStringLiteral("headline"), TextStyle::Headline },
        { QStringLiteral("subheadline"), TextStyle::Subheadline },
        { QStringLiteral("body"), TextStyle::Body },
        { QStringLiteral("callout"), TextStyle::Callout },
        { QStringLiteral("footnote"), TextStyle::Footnote },
        { QStringLiteral("caption"), TextStyle::Caption },
        { QStringLiteral("caption2"), TextStyle::Caption2 },
    };
    if (!name)
        return std::nullopt;
    const auto it = styles.find(*name);
    return it == styles.end() ? std::nullopt : std::optional(it->second);
}

const std::map<QString, QString> &fontRoles()
{
    static const std::map<QString, QString> roles {
        { QStringLiteral("largeTitle"), QStringLiteral("title") },
        { QStringLiteral("title"), QStringLiteral("title") },
        { QStringLiteral("title2"), QStringLiteral("title") },
        { QStringLiteral("title3"), QStringLiteral("title") },
        { QStringLiteral("headline"), QStringLiteral("headline") },
    };
    return roles;
}

Font resolveFont(const std::optional<QString> &fontName, const std::optional<QString> &weightName,
    const std::optional<QString> &designName, double scale, const DefTheme &theme, TextStyle defaultStyle)
{
    const TextStyle style = textStyleNamed(fontName).value_or(defaultStyle);
    // The role follows the name, not the resolved style: without a name it stays "body", even when
    // defaultStyle is a title style.
    QString role = QStringLiteral("body");
    if (fontName) {
        const auto it = fontRoles().find(*fontName);
        if (it != fontRoles().end())
            role = it->second;
    }
    // A design set on the node shuts out the theme's, even when its name turns out to be unknown.
    std::optional<QString> design = designName;
    if (!design) {
        const auto it = theme.fonts.find(role);
        if (it != theme.fonts.end())
            design = it->second;
    }

    // This font stands when the scale is 1 and no usable design is found.
    Font font = Font::style(style);
    if (scale != 1) {
        const double size = textStyleSize(style) * scale;
        // A font built from a bare size knows no style, so the semibold of the headline has to be
        // passed along. A 20-point style at scale 1.5 becomes a 30-point font.
        const FontWeight weight = style == TextStyle::Headline ? FontWeight::Semibold : FontWeight::Regular;
        if (design && systemDesign(*design))
            font = Font::system(size, weight, *systemDesign(*design));
        else if (isReadingDesign(design))
            // Without the reading font the style's own font stands in, unscaled.
            font = registerResourceFont() ? Font::custom(readingFontFamily(), size) : Font::style(style);
        else
            font = Font::system(size, weight);
    } else if (design && systemDesign(*design)) {
        font = Font::style(style, *systemDesign(*design));
    } else if (isReadingDesign(design) && registerResourceFont()) {
        // The family name is asked for after registration has succeeded, as it is empty otherwise.
        font = Font::custom(readingFontFamily(), textStyleSize(style));
    }

    // Applied last so that a named weight replaces whatever weight the branches above chose.
    if (const std::optional<FontWeight> weight = weightNamed(weightName))
        font = font.weight(*weight);
    return font;
}

} // namespace vorn
