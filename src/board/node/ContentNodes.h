#pragma once

#include "board/node/DefNodeView.h"

namespace vorn {

// Section, group box, label, link and labelled-content nodes.
View sectionNode(const DefNodeView &view);
View groupBoxNode(const DefNodeView &view);
View labelNode(const DefNodeView &view);
View linkNode(const DefNodeView &view);
View labeledContentNode(const DefNodeView &view);

} // namespace vorn
