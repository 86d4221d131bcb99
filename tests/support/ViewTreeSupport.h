#pragma once

#include "renderer/node/Node.h"

#include <vector>

namespace vorn::testing {

// The drawing engine's nodes of type T under `root`, in paint order.
template <typename T> std::vector<T *> nodesOf(Node *root)
{
    std::vector<T *> found;
    if (!root)
        return found;
    if (auto *match = dynamic_cast<T *>(root))
        found.push_back(match);
    for (Node *child : root->children()) {
        for (T *node : nodesOf<T>(child))
            found.push_back(node);
    }
    return found;
}

} // namespace vorn::testing
