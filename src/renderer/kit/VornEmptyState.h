#pragma once

#include "renderer/core/Color.h"
#include "renderer/view/View.h"

#include <QString>
#include <functional>
#include <optional>
#include <variant>

namespace vorn {

// What a view shows where it has nothing to show.
struct VornEmptyState
{
    struct Symbol
    {
        QString name;
    };
    struct Emoji
    {
        QString text;
    };
    using Icon = std::variant<Symbol, Emoji>;

    std::optional<Icon> icon {};
    AppearanceColor tint {};
    QString title {};
    std::optional<QString> message {};
    std::optional<QString> actionTitle {};
    std::function<void()> action {};
    // The title alone, small and leading, instead of the full layout.
    bool compact = false;

    View body() const;
};

} // namespace vorn
