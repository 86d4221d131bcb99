/*
 * Checks the size an image frame gets from its shape name, the thumb and beside flags and an
 * optional size name, by measuring a plain rectangle laid out inside it at 320 points wide.
 */
#include "BoardTestSupport.h"

using namespace vorn;
using namespace Qt::StringLiterals;

namespace {

TEST(DefImageFrame, FramesByThumbSizeBesideShapeAndElseTheWidth)
{
    // The thumb flag wins over a size name, and a size name wins over the beside flag. Unknown
    // sizes count as none, and unknown shapes such as "Wide" are square. Heights follow the width,
    // as in 120 × 9 ÷ 16 = 67.5, but a tall thumb is 80 high, not 84.
    const struct
    {
        const char *shape;
        bool thumb;
        bool beside;
        std::optional<QString> size;
        QSizeF framed;
    } cases[] = {
        { "wide", true, false, std::nullopt, { 56, 56 } },
        { "tall", true, true, u"large"_s, { 56, 80 } },
        { "wide", false, false, u"large"_s, { 120, 67.5 } },
        { "tall", false, false, u"small"_s, { 44, 66 } },
        { "square", false, true, u"medium"_s, { 72, 72 } },
        { "tall", false, true, std::nullopt, { 120, 180 } },
        { "square", false, true, std::nullopt, { 120, 120 } },
        { "wide", false, true, std::nullopt, { 320, 180 } },
        { "circle", false, false, std::nullopt, { 56, 56 } },
        { "square", false, false, u"huge"_s, { 320, 320 } },
        { "tall", false, false, std::nullopt, { 320, 480 } },
        { "Wide", false, false, std::nullopt, { 320, 320 } },
    };
    for (const auto &c : cases) {
        const View content = Rectangle(AppearanceColor(Qt::red));
        const View framed
            = DefImageFrame { QString::fromUtf8(c.shape), c.thumb, c.beside, c.size }.body(content).fixedSize(
                false, true);
        layoutView(framed, QSizeF(320, 1000));
        EXPECT_EQ(content.frame().size(), c.framed)
            << c.shape << " " << c.size.value_or(QString()).toStdString();
    }
}

} // namespace
