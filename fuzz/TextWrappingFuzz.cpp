// Lays generated paragraphs out through the player's text metrics and through the engine's own
// wrapping of the same text, and stops at the first divergence (see WrappingCheck.h).
#include "ParagraphGenerator.h"
#include "WrappingCheck.h"
#include "renderer/Renderer.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>

using namespace vorn;
using namespace vorn::testing;

namespace {

QFont pinnedFont()
{
    static const QFont font = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(VORN_PINNED_FONT));
        FontFamilies families;
        families.defaultFamily = QFontDatabase::applicationFontFamilies(id).value(0);
        return toQFont(Font::system(17), families);
    }();
    return font;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

// Fontconfig keeps the fonts it finds for a character no font in hand has (a fallback font's
// letter, an emoji) in memory it never frees.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ByteSource source(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const AttributedText paragraph = generatedParagraph(source);
    const WrappingCheck check(paragraph, pinnedFont());
    for (const WrapOffer &offer : wrapOffers(source, naturalWidth(paragraph, pinnedFont()))) {
        const std::vector<QString> divergences = check.divergences(offer.width, offer.maxLines);
        if (divergences.empty())
            continue;
        std::fprintf(
            stderr, "%s at %g, %d lines:\n", qPrintable(paragraph.text), offer.width, offer.maxLines);
        for (const QString &divergence : divergences)
            std::fprintf(stderr, "  %s\n", qPrintable(divergence));
        std::abort();
    }
    return 0;
}
