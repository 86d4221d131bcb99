#pragma once

#include "ViewTreeSupport.h"
#include "renderer/node/TextNode.h"
#include "renderer/text/ShapedText.h"
#include "renderer/view/ViewRendering.h"

#include <QStringList>

namespace vorn::testing {

// The texts a view shows when laid out in `size`, in paint order, each with its lines joined.
inline QStringList drawnTexts(const View &view, QSizeF size = QSizeF(1000, 1000))
{
    layoutView(view, size);
    QStringList texts;
    for (TextNode *text : nodesOf<TextNode>(view.node())) {
        const auto shaped = text->shapedInFrame();
        QStringList lines;
        for (int line = 0; shaped && line < shaped->lineCount(); ++line)
            lines.append(shaped->lineText(line));
        texts.append(lines.join(QString()));
    }
    return texts;
}

} // namespace vorn::testing
