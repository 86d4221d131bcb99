/*
 * Checks the lookup of an icon name to its SVG resource path and the drawing of the icon. A name
 * without an icon gives an empty path, and the view then keeps its square empty.
 */
#include "BoardTestSupport.h"

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

TEST(LucideIcon, FindsIconsByCurrentAndRenamedNames)
{
    EXPECT_EQ(LucideIcon::resourcePath(u"external-link"_s), u":/Lucide/external-link.svg");
    EXPECT_EQ(LucideIcon::resourcePath(u"circle-check"_s), u":/Lucide/circle-check.svg");
    EXPECT_EQ(LucideIcon::resourcePath(u"layout-grid"_s), u":/Lucide/layout-grid.svg");
    // Older names lead to the file of the icon's present name.
    EXPECT_EQ(LucideIcon::resourcePath(u"check-circle"_s), u":/Lucide/circle-check-big.svg");
    EXPECT_EQ(LucideIcon::resourcePath(u"home"_s), u":/Lucide/house.svg");
}

TEST(LucideIcon, TakesOnlyResourceNamesFromTheServer)
{
    // Path parts, a file suffix, an embedded null character and a non-ASCII letter must all miss,
    // so a name cannot reach another resource or file.
    for (const QString &name : { u""_s, u"no-such-icon"_s, u"../fonts/x"_s, u"house.svg"_s, u"house/"_s,
             u"/etc/passwd"_s, u"aliases"_s, u"house\u0000"_s, u"h\u00F6use"_s })
        EXPECT_EQ(LucideIcon::resourcePath(name), QString()) << name.toStdString();
}

TEST(LucideIcon, DrawsInTheForegroundColourInsideItsSquare)
{
    // Size 24 times 2 gives the 48 × 48 frame.
    const View icon = LucideIcon { u"square"_s, 24, 2 }.body().foregroundStyle(AppearanceColor(Qt::red));
    const QImage image = renderImage(icon, QSizeF(48, 48));
    layoutView(icon, QSizeF(48, 48));
    EXPECT_EQ(icon.frame().size(), QSizeF(48, 48));
    int red = 0;
    // The middle row crosses the outline's left and right sides.
    for (int x = 0; x < 48; ++x) {
        const QColor pixel = image.pixelColor(x, 24);
        red += pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() < 50 ? 1 : 0;
    }
    EXPECT_GT(red, 0);

    const View unknown = LucideIcon { u"no-such-icon"_s, 15 }.body();
    layoutView(unknown, QSizeF(100, 100));
    EXPECT_EQ(unknown.frame().size(), QSizeF(15, 15));
}

} // namespace
