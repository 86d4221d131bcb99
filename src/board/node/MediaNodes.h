#pragma once

#include "board/node/DefNodeView.h"

namespace vorn {

// Image, progress, gauge, tag, rating, checklist, date badge and button nodes.
View imageNode(const DefNodeView &view);
View progressViewNode(const DefNodeView &view);
View gaugeNode(const DefNodeView &view);
View tagNode(const DefNodeView &view);
View ratingNode(const DefNodeView &view);
View checklistNode(const DefNodeView &view);
View dateBadgeNode(const DefNodeView &view);
View buttonNode(const DefNodeView &view);

} // namespace vorn
