#include "WrappingCheck.h"

#include "PinnedFont.h"
#include "WrappingExpectations.h"
#include "renderer/text/EngineLayout.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Scripts that the pinned font lacks are drawn in whatever font the machine has for them or, with
// none, in boxes of a font that has no name: the check compares their glyphs all the same.
TEST(WrappingCheck, ChecksScriptsThatTheMachineMayHaveNoFontFor)
{
    const char *texts[] = {
        "ភាសាខ្មែរ ខ្ញុំស្រឡាញ់ ព្រះរាជាណាចក្រកម្ពុជា",
        "क्षत्रिय हिन्दी संस्कृतम् प्रज्ञा स्त्री नमस्ते।",
        "word ភាសាខ្មែរ क्षत्रिय word",
        "မြန်မာစာမင်္ဂလာပါ ภาษาไทยสวัสดีครับ ພາສາລາວ",
        "한국어 안녕하세요 대한민국서울특별시",
        "你好，世界。「東京」こんにちは、世界。",
    };
    for (const char *text : texts) {
        const WrappingCheck check(AttributedText::plain(utf8(text)), pinnedFont());
        for (const double width : { 0.0, 60.0, 150.0, widestLine }) {
            for (const int maxLines : { 1, noLimit }) {
                SCOPED_TRACE(::testing::Message() << text << " at " << width << ", " << maxLines << " lines");
                expectNoDivergence(check, width, maxLines);
            }
        }
    }
}
