#pragma once

#include "protocol/JSONValue.h"
#include "protocol/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vorn {

// How a preset's deck is drawn: by the server's page in the web engine, or by the player itself.
enum class DrawForm { Html, Native };
// Every form, in the order the developer panel's picker shows them.
inline constexpr std::array<DrawForm, 2> allDrawForms { DrawForm::Html, DrawForm::Native };
QString rawValue(DrawForm form); // "html", "native"
// Exactly one of the raw names, case-sensitively; none for any other text.
std::optional<DrawForm> drawForm(const QString &rawValue);

// The input style of an emulated device.
enum class ScreenInput { Touch, Remote, None };
inline constexpr std::array<ScreenInput, 3> allScreenInputs { ScreenInput::Touch, ScreenInput::Remote,
    ScreenInput::None };
QString rawValue(ScreenInput input); // "touch", "remote", "none"
std::optional<ScreenInput> screenInput(const QString &rawValue);

// One emulated screen device. The player emulates exactly one at a time; its id names it in
// settings, keychain account keys and view keys.
struct DevicePreset
{
    QString id;
    QString name;
    DrawForm form = DrawForm::Html;
    std::int64_t width = 0; // pixels
    std::int64_t height = 0;
    QString engineUserAgent; // the emulated web engine's; may be empty
    ScreenInput input = ScreenInput::None;
    QStringList modules; // in the order the device declares them
    QString note; // one line for the developer

    // The five presets the player starts with: "zc002", "firetv", "pi", "appletv", "custom".
    static const QList<DevicePreset> &builtIns();

    // Reads the JSON object with every key required; "form" and "input" hold raw names, "width"
    // and "height" whole numbers, "modules" an array of texts.
    static Result<DevicePreset, QString> fromJSON(const JSONValue &value);
    // Compact JSON with the keys in field order.
    QByteArray serialize() const;

    // What the device tells the server about itself, made in DeviceReport.cpp: the compact JSON
    // of the "Vorn-Report" header, the token that names this client, and the user agent.
    QString report() const;
    QString clientToken() const;
    // The engine user agent, a blank and the client token; the token alone without an engine
    // user agent.
    QString userAgent() const;
    // userAgent() without control characters, for HTTP headers: a CR or LF in an edited engine
    // user agent must not end the header or start another one.
    QString headerUserAgent() const;

    friend bool operator==(const DevicePreset &, const DevicePreset &) = default;
    std::size_t hash() const;
};

} // namespace vorn

template <> struct std::hash<vorn::DevicePreset>
{
    std::size_t operator()(const vorn::DevicePreset &preset) const noexcept { return preset.hash(); }
};
