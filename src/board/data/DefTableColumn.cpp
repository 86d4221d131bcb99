/*
 * Reads a table's column list into headers and cell templates, deciding from the model which
 * columns are numeric.
 */
#include "board/data/DefTableColumn.h"

#include "definitions/DefModel.h"
#include "engine/Mustache.h"

using namespace Qt::StringLiterals;

namespace vorn {

std::vector<DefTableColumn> DefTableColumn::read(const JSONValue &columns, const DefModel &model)
{
    std::vector<DefTableColumn> read;
    const JSONValue::Array *entries = columns.array();
    if (!entries)
        return read;
    for (const JSONValue &entry : *entries) {
        const std::optional<QString> title = entry[u"title"_s].string();
        const std::optional<QString> value = entry[u"value"_s].string();
        if (!title || !value)
            continue;
        const std::optional<QString> path = Mustache::barePath(value);
        // Only a template that is one bare variable can name a field; text around it leaves the
        // path empty and the column not numeric.
        const std::optional<DefField> field = path ? model.field(*path) : std::nullopt;
        read.push_back({ *title, *value, field && field->isNumeric() });
    }
    return read;
}

} // namespace vorn
