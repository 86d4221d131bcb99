#pragma once

#include "protocol/JSONValue.h"

#include <QString>
#include <cstddef>
#include <optional>

namespace vorn {

// One choice of a choice field.
struct DefOption
{
    QString value;
    QString title;
    // Colour name of a tag that shows this option.
    std::optional<QString> tone;
    // A row whose value of the field is this option counts as done.
    bool done = false;
    // A tag that shows this option draws nothing.
    bool quiet = false;
    std::optional<QString> action;

    // Reads one element of a field's "oneOf"; none unless it is an object with a text "const".
    static std::optional<DefOption> fromSchema(const JSONValue &schema);

    friend bool operator==(const DefOption &, const DefOption &) = default;
    std::size_t hash() const;
};

} // namespace vorn
