#include "renderer/core/Color.h"

#include <QtGlobal>
#include <gtest/gtest.h>
#include <limits>

using namespace vorn;

namespace {

int warnings = 0;

void countWarnings(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtWarningMsg)
        ++warnings;
}

} // namespace

TEST(AppearanceColor, OpacityOutsideTheUnitRangeOrNoNumberIsBounded)
{
    struct Case
    {
        double opacity;
        int alpha;
    };
    const Case cases[] = {
        { 0.5, 64 },
        { 0, 0 },
        { -1, 0 },
        { 4, 255 },
        { std::numeric_limits<double>::infinity(), 255 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
    for (const Case &c : cases) {
        const AppearanceColor faded = AppearanceColor(QColor(10, 20, 30, 128)).opacity(c.opacity);
        EXPECT_EQ(faded.light().alpha(), c.alpha) << c.opacity;
        EXPECT_EQ(faded.dark().alpha(), c.alpha) << c.opacity;
        EXPECT_EQ(faded.light().red(), 10);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 0);
}
