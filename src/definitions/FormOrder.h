#pragma once

#include "definitions/DefField.h"

#include <QString>
#include <vector>

namespace vorn {

// `fields` in form order: fields whose key is listed in `order` first, in list order (the first
// listing of a key counts), then the rest in their input order. Keys naming no field are ignored.
std::vector<DefField> orderedFields(const std::vector<DefField> &fields, const std::vector<QString> &order);

} // namespace vorn
