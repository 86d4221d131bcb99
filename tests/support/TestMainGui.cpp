/*
 * Runs a program's googletest tests under one QApplication, with its fonts pinned first and
 * checked by a global environment.
 */
#include "TestFonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Before Qt reads a font.
    vorn::test::TestFonts::pin();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(vorn::test::TestFonts::check());
    return RUN_ALL_TESTS();
}
