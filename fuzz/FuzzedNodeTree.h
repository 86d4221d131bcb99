#pragma once

#include "protocol/JSONValue.h"

#include <span>

class FuzzedDataProvider;

namespace vorn::fuzz {

// Builds a board node tree from a fuzzer's bytes: node types, modifier and font keys, data-view
// options and edge numbers (0, -0, 1e15, 1e308, 5e-324, ...), each picked by the next bytes. The
// fuzzer so reaches combinations that mutated JSON text seldom spells, such as a huge padding on a
// node with a background. Every value is one a server could send: numbers are finite, and a key
// now and then holds a value of another JSON kind.
class FuzzedNodeTree
{
public:
    explicit FuzzedNodeTree(FuzzedDataProvider &bytes)
        : m_bytes(bytes)
    {
    }

    JSONValue node(int depth = 0);

private:
    enum class Kind {
        number,
        word,
        boolean,
        children,
        bounds,
        columns,
        chart,
        query,
        sectionBy,
        sectionTotal,
        rowTree,
        action,
        roles,
    };
    struct Key
    {
        const char *name;
        Kind kind;
        std::span<const char *const> words = {};
    };

    JSONValue value(const Key &key, int depth);
    JSONValue anyKind(int depth);
    double number();
    QString word(std::span<const char *const> words);
    JSONValue children(int depth);
    JSONValue chart(int depth);
    JSONValue query();
    JSONValue predicate(int depth);

    FuzzedDataProvider &m_bytes;
};

} // namespace vorn::fuzz
