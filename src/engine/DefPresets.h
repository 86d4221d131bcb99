#pragma once

#include "protocol/JSONValue.h"

namespace vorn {

struct DefModel;

// Prepared node trees a board definition names instead of writing them out: {"preset": name,
// "with": roles}. Expansion only places templates and fixed layout options; it never looks at
// row values, so its result depends on the node, the field model and the notes flag alone.
// No tree it produces holds a "preset" key, so expanding a result again changes nothing.
class DefPresets
{
public:
    // The tree a preset node stands for, or the node itself when it is not a preset node (not
    // an object, empty, or without a text "preset").
    static JSONValue expand(const JSONValue &node, const DefModel &model, bool notes);

    // The card of a row for a board whose definition has no card view.
    static JSONValue automaticCard(const DefModel &model, bool notes);
};

} // namespace vorn
