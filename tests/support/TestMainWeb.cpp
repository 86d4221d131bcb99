// The main of the test binaries that show web pages.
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

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
