#include "QStringPrinting.h"
#include "TestFonts.h"
#include "WebDeckTestSupport.h"

#include <algorithm>

using namespace vorn;
using namespace vorn::test;

namespace {

class PinnedWebFontsTest : public testing::Test, public WebDeckFixture
{
};

} // namespace

// The web engine's processes see the fonts of the test program that starts them, which names its
// own fontconfig (TestFonts): the server's page finds DejaVu among the machine's fonts, and not
// the Noto Color Emoji that the machine has (scripts/install-deps installs it). Asked for a font
// by its name, the engine loads it where fontconfig lists it and fails where not.
TEST_F(PinnedWebFontsTest, TheServersPageFindsDejaVuAlone)
{
    const std::vector<std::string> machines = TestFonts::familiesOf("/etc/fonts/fonts.conf");
    ASSERT_NE(std::find(machines.begin(), machines.end(), "Noto Color Emoji"), machines.end())
        << "the machine has no Noto Color Emoji to hide";
    open();
    evaluate(QStringLiteral(
        "Promise.all(['DejaVu Sans', 'Noto Color Emoji'].map(function (name) {"
        "  return new FontFace('probe', 'local(\"' + name + '\")').load().then("
        "    function () { return name + ': found'; }, function () { return name + ': missing'; });"
        "})).then(function (found) { results.fonts = found.join(', '); }); 1"));
    EXPECT_EQ(result(QStringLiteral("fonts")).toString(),
        QStringLiteral("DejaVu Sans: found, Noto Color Emoji: missing"));
}
