#pragma once

#include "protocol/JSONValue.h"

#include <QString>
#include <vector>

namespace vorn {

struct DefModel;

// One column of a "Table" node: its header and the template of its cells.
struct DefTableColumn
{
    QString title;
    QString value;
    // The cells show one number or duration field: aligned to the trailing edge, digits of equal
    // width.
    bool numeric = false;

    // The entries of "columns" that are objects with a text "title" and a text "value", in
    // order; anything else is skipped.
    static std::vector<DefTableColumn> read(const JSONValue &columns, const DefModel &model);
};

} // namespace vorn
