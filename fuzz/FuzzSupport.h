#pragma once

#include "engine/DefQueryContext.h"
#include "protocol/JSONValue.h"

#include <QByteArrayView>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace vorn::fuzz {

inline QByteArrayView bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as a JSON document, when it is one.
inline std::optional<JSONValue> document(const std::uint8_t *data, std::size_t size)
{
    auto parsed = JSONValue::parse(bytes(data, size));
    if (!parsed.ok())
        return std::nullopt;
    return std::move(parsed).value();
}

// Stops the run with a finding when a property that must hold does not.
inline void require(bool holds, const char *property)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

// A document about a board, and the data side of a drawing made from it: the field model from
// its "data" member (as a definition's), and rows from its "records" list, each {"id", "kind",
// "at", "values"}. The target reads the rest of the document.
struct BoardInput
{
    JSONValue document;
    DefQueryContext context;

    const JSONValue &operator[](const char *member) const { return document[QString::fromLatin1(member)]; }
};

// The input as a board document, when it is JSON.
std::optional<BoardInput> boardInput(const std::uint8_t *data, std::size_t size);

} // namespace vorn::fuzz
