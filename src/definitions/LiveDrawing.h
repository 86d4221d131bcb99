#pragma once

#include "protocol/JSONValue.h"

#include <QString>
#include <optional>

namespace vorn {

// The drawing of a live session: a node tree and the board-definition document it is drawn with.
struct LiveDrawing
{
    JSONValue tree;
    JSONValue definition;

    // Reads the JSON text of a live drawing: none unless it is an object with "tree" and
    // "definition" members (of any kind) whose definition reads as a board definition.
    static std::optional<LiveDrawing> fromJSON(const std::optional<QString> &text);

    friend bool operator==(const LiveDrawing &, const LiveDrawing &) = default;
};

} // namespace vorn
