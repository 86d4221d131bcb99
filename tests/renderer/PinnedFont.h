#pragma once

#include "ViewTreeSupport.h"
#include "renderer/Renderer.h"
#include "renderer/node/Node.h"
#include "renderer/text/EngineLayout.h"
#include "renderer/text/TextMetrics.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <vector>

namespace vorn::testing {

// Every renderer test draws text in the DejaVu Sans shipped beside the tests, so glyph metrics do
// not depend on the fonts of the machine.
inline QString pinnedFamily()
{
    static const QString family = [] {
        const int id
            = QFontDatabase::addApplicationFont(QStringLiteral(VORN_TEST_DATA_DIR "/DejaVuSans.ttf"));
        EXPECT_GE(id, 0);
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

inline Environment pinnedEnvironment(Appearance appearance = Appearance::Light)
{
    Environment env;
    env.appearance = appearance;
    env.fontFamilies.defaultFamily = pinnedFamily();
    return env;
}

// The system font in the pinned family at `size` points.
inline QFont pinnedFont(double size = 17)
{
    FontFamilies families;
    families.defaultFamily = pinnedFamily();
    return toQFont(Font::system(size), families);
}

// The advance of `text` in the pinned family at `size` points.
inline double textWidth(const QString &text, double size = 17, FontWeight weight = FontWeight::Regular)
{
    FontFamilies families;
    families.defaultFamily = pinnedFamily();
    return QFontMetricsF(toQFont(Font::system(size, weight), families), referenceDevice())
        .horizontalAdvance(text);
}

// The height of one line of text in the pinned family at `size` points.
inline double lineHeight(double size = 17)
{
    FontFamilies families;
    families.defaultFamily = pinnedFamily();
    return TextMetrics(
        AttributedText::plain(QStringLiteral("X")), toQFont(Font::system(size), families), false)
        .lineHeight();
}

} // namespace vorn::testing
