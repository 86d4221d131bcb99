#pragma once

#include <QFont>
#include <QString>
#include <optional>

namespace vorn {

enum class FontWeight { Regular, Medium, Semibold, Bold };
enum class FontDesign { Default, Serif, Monospaced, Rounded };

// The platform text styles, each standing for a point size and weight.
enum class TextStyle {
    LargeTitle,
    Title,
    Title2,
    Title3,
    Headline,
    Subheadline,
    Body,
    Callout,
    Footnote,
    Caption,
    Caption2
};

// A font as views ask for it: the system font of a size, weight and design, or a named family.
// It becomes a QFont only where text is measured, in the families the environment names.
class Font
{
public:
    static Font system(
        double size, FontWeight weight = FontWeight::Regular, FontDesign design = FontDesign::Default);
    static Font style(TextStyle style, FontDesign design = FontDesign::Default);
    static Font custom(const QString &family, double size);

    Font weight(FontWeight weight) const;
    // Tabular digits, so columns of numbers line up.
    Font monospacedDigit() const;

    double size() const { return m_size; }
    FontWeight weight() const { return m_weight; }
    FontDesign design() const { return m_design; }
    const QString &family() const { return m_family; }
    bool hasMonospacedDigits() const { return m_monospacedDigits; }

    friend bool operator==(const Font &, const Font &) = default;

private:
    double m_size = 17;
    FontWeight m_weight = FontWeight::Regular;
    FontDesign m_design = FontDesign::Default;
    QString m_family;
    bool m_monospacedDigits = false;
};

// The size and weight a text style stands for.
double textStyleSize(TextStyle style);
FontWeight textStyleWeight(TextStyle style);

// The families the system font is drawn in, per design; an empty family leaves the choice to Qt.
struct FontFamilies
{
    QString defaultFamily;
    QString serif;
    QString monospaced;
    QString rounded;

    friend bool operator==(const FontFamilies &, const FontFamilies &) = default;
};

// The QFont of `font`, with its point size equal to the size in layout points (text is laid out
// against a 72 dpi reference device, see referenceDevice()).
QFont toQFont(const Font &font, const FontFamilies &families);

} // namespace vorn
