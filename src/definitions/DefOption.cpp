/*
 * Reads one choice option from a "oneOf" element and hashes it. A text "const" is required; the
 * other members are optional.
 */
#include "definitions/DefOption.h"

#include "definitions/Hashing.h"
#include "definitions/TolerantRead.h"

namespace vorn {

using namespace Qt::StringLiterals;

std::optional<DefOption> DefOption::fromSchema(const JSONValue &schema)
{
    std::optional<QString> value = schema[u"const"_s].string();
    if (!value)
        return std::nullopt;
    DefOption option;
    // The title falls back to the value, so it must be set before the value is moved out below.
    option.title = schema[u"title"_s].string().value_or(*value);
    option.value = *std::move(value);
    option.tone = schema[u"x-tone"_s].string();
    option.action = schema[u"x-action"_s].string();
    option.done = tolerant::isTrue(schema, u"x-done"_s);
    option.quiet = tolerant::isTrue(schema, u"x-quiet"_s);
    return option;
}

std::size_t DefOption::hash() const
{
    // The done and quiet flags count too, so options that differ only there are distinct inputs to
    // the hash.
    return hashing::values(value, title, tone, done, quiet, action);
}

} // namespace vorn
