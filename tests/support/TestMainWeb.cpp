// The main of the test binaries that show web pages.
#include "TestFonts.h"

#include <QApplication>
#include <gtest/gtest.h>

// The web engine's own library trips AddressSanitizer's new/delete type check, and it and
// fontconfig keep a few allocations until exit. Only these binaries load it, so only they say so.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore\nleak:libfontconfig\n";
}

// Every name under the reserved top-level domain "test" is this machine, so that tests give the
// local test servers host names of their own, subdomains among them; so is every name under
// "r2.dev", a public suffix that the system's list knows and the engine's doesn't. The engine
// reads its flags once, as it starts, and takes a quoted flag whole.
static void mapTestHostsHere()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " \"--host-resolver-rules=MAP *.test 127.0.0.1, MAP *.r2.dev 127.0.0.1\"";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

int main(int argc, char **argv)
{
    // Before Qt reads a font; the web engine's processes inherit it.
    vorn::test::TestFonts::pin();
    mapTestHostsHere();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(vorn::test::TestFonts::check());
    return RUN_ALL_TESTS();
}
