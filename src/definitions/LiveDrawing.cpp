/*
 * Parses live drawing text into a tree and a definition, giving none at the first step that fails.
 */
#include "definitions/LiveDrawing.h"

#include "definitions/BoardDefinition.h"

namespace vorn {

using namespace Qt::StringLiterals;

std::optional<LiveDrawing> LiveDrawing::fromJSON(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const Result<JSONValue, QString> document = JSONValue::parse(text->toUtf8());
    if (!document)
        return std::nullopt;
    const JSONValue *tree = document->find(u"tree"_s);
    const JSONValue *definition = document->find(u"definition"_s);
    // The definition is read here only as a check; the result keeps its JSON, not the parsed board
    // definition.
    if (!tree || !definition || !BoardDefinition::fromJSON(*definition))
        return std::nullopt;
    return LiveDrawing { *tree, *definition };
}

} // namespace vorn
