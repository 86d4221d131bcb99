#include "TestFonts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <iterator>
#include <set>
#include <string>

// Built once for each font set, with its fontconfig and the family it holds beside DejaVu, if any.
#ifndef VORN_TEST_FONTCONFIG
#error "VORN_TEST_FONTCONFIG names the font set's fontconfig"
#endif
#ifndef VORN_TEST_FONT_BESIDE_DEJAVU
#define VORN_TEST_FONT_BESIDE_DEJAVU ""
#endif

namespace vorn::test {

namespace {

const std::string besideDejaVu = VORN_TEST_FONT_BESIDE_DEJAVU;

std::vector<std::string> familiesListed(FcConfig *config)
{
    FcPattern *everyFont = FcPatternCreate();
    FcObjectSet *names = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(config, everyFont, names);
    std::set<std::string> families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        // A font may carry several names ("DejaVu Sans" and "DejaVu Sans Condensed").
        FcChar8 *family = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
            families.insert(reinterpret_cast<const char *>(family));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(names);
    FcPatternDestroy(everyFont);
    return { families.begin(), families.end() };
}

// The first few of `names`, and how many more: a desktop has hundreds.
std::string named(const std::vector<std::string> &names)
{
    constexpr std::size_t shown = 5;
    std::string text;
    for (std::size_t i = 0; i < std::min(names.size(), shown); ++i)
        text += (i > 0 ? ", " : "") + names[i];
    if (names.size() > shown)
        text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

class PinnedFontsCheck : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const std::string file = TestFonts::configFile();
        if (!std::filesystem::exists(file))
            ADD_FAILURE()
                << "The tests' fontconfig " << file
                << " is missing, so this program would see the machine's fonts: build the tests again.";
        FcInit();
        const std::vector<std::string> seen = familiesListed(nullptr);
        std::vector<std::string> strangers;
        std::copy_if(seen.begin(), seen.end(), std::back_inserter(strangers),
            [](const std::string &family) { return !TestFonts::inTheSet(family); });
        if (!strangers.empty())
            ADD_FAILURE()
                << "This program sees fonts beyond those the tests pin, and would measure text in them: "
                << named(strangers) << ". It names its fontconfig " << file
                << " in FONTCONFIG_FILE before Qt starts (TestFonts::pin).";
        if (!besideDejaVu.empty() && std::find(seen.begin(), seen.end(), besideDejaVu) == seen.end())
            ADD_FAILURE() << "This program's font set misses " << besideDejaVu << " (" << file
                          << "): scripts/install-deps installs it.";
    }
};

} // namespace

const char *TestFonts::configFile()
{
    return VORN_TEST_FONTCONFIG;
}

void TestFonts::pin()
{
    setenv("FONTCONFIG_FILE", configFile(), 1);
}

::testing::Environment *TestFonts::check()
{
    return new PinnedFontsCheck;
}

std::vector<std::string> TestFonts::familiesOf(const std::string &configFile)
{
    FcConfig *config = FcConfigCreate();
    std::vector<std::string> families;
    const auto *file = reinterpret_cast<const FcChar8 *>(configFile.c_str());
    if (FcConfigParseAndLoad(config, file, FcFalse) && FcConfigBuildFonts(config))
        families = familiesListed(config);
    FcConfigDestroy(config);
    return families;
}

bool TestFonts::inTheSet(const std::string &family)
{
    return family.starts_with("DejaVu") || (!besideDejaVu.empty() && family == besideDejaVu);
}

} // namespace vorn::test
