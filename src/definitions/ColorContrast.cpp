#include "definitions/ColorContrast.h"

#include "definitions/HexDigit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vorn {

namespace {

constexpr double minimumContrast = 5.0;
constexpr double mixStep = 0.02;

// A base-16 integer as a general integer reading takes it: one optional sign, then at least one
// hexadecimal digit and nothing else. No blanks and no "0x" prefix, which strtol would allow.
std::optional<std::int64_t> readHex(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    std::int64_t value = 0; // at most six characters, so this cannot overflow
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return negative ? -value : value;
}

double linearChannel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int channelByte(double c)
{
    // A target outside 0...1 could push a channel out of range; keep the text six digits long.
    if (!(c > 0))
        return 0;
    return int(std::round(std::min(c, 1.0) * 255)); // std::round rounds halves away from zero
}

} // namespace

double relativeLuminance(double red, double green, double blue)
{
    return 0.2126 * linearChannel(red) + 0.7152 * linearChannel(green) + 0.0722 * linearChannel(blue);
}

QString contrastAdjusted(const QString &color, double toward, double against)
{
    const QStringView hex = color.startsWith(u'#') ? QStringView(color).mid(1) : QStringView(color);
    if (hex.size() != 6)
        return color;
    const std::optional<std::int64_t> number = readHex(hex);
    if (!number)
        return color;

    // Channels of the two's complement for a negative value, as bit extraction gives them.
    const auto bits = std::uint64_t(*number);
    const double start[3]
        = { double((bits >> 16) & 0xFF) / 255, double((bits >> 8) & 0xFF) / 255, double(bits & 0xFF) / 255 };
    double current[3] = { start[0], start[1], start[2] };
    double mix = 0;
    while (true) {
        const double luminance = relativeLuminance(current[0], current[1], current[2]);
        const double ratio = (std::max(luminance, against) + 0.05) / (std::min(luminance, against) + 0.05);
        if (!(ratio < minimumContrast && mix < 1.0))
            break;
        mix += mixStep;
        for (int i = 0; i < 3; ++i)
            current[i] = start[i] + (toward - start[i]) * mix;
    }
    return QStringLiteral("#%1%2%3")
        .arg(channelByte(current[0]), 2, 16, QLatin1Char('0'))
        .arg(channelByte(current[1]), 2, 16, QLatin1Char('0'))
        .arg(channelByte(current[2]), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace vorn
