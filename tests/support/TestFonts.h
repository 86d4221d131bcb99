#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorn::test {

// The fonts a test program sees, the same whether ctest runs it or it is run directly, whatever
// fonts the machine has: a fontconfig of the program's own (tests/support/fonts.conf.in) that keeps
// the machine's rules of rendering but lists no font of the machine's beyond its set. A desktop's
// Noto would draw in real glyphs the Khmer that the tests expect as DejaVu's boxes.
//
// Each test program that draws links one set: DejaVu alone (vorn_test_fonts), or DejaVu and a
// colour emoji font (vorn_test_fonts_emoji) for the tests that need one (tests/CMakeLists.txt,
// FONTS).
struct TestFonts
{
    // The program's fontconfig, with the path of the build folder that made it.
    static const char *configFile();
    // Names the program's fontconfig in FONTCONFIG_FILE, over whatever the environment named:
    // first in main, before Qt or fontconfig reads one. The web engine's processes inherit it.
    static void pin();
    // A global test environment that fails the program, saying it is about fonts, where fontconfig
    // sees a font beyond the set's or misses one of it; the tests run all the same. The tests of
    // text would otherwise fail with a width or a count of no apparent cause ("Khmer at 120:
    // linesAGraphemeAtATime 0 vs 13"). A failure rather than a skip: ctest counts a skipped test
    // as no failure.
    static ::testing::Environment *check();
    // The family names of every font that the fontconfig `configFile` lists, each once, or none
    // where it cannot be read.
    static std::vector<std::string> familiesOf(const std::string &configFile);
    // Whether `family` is a family the set holds.
    static bool inTheSet(const std::string &family);
};

} // namespace vorn::test
