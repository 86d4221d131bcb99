#pragma once

#include "renderer/Renderer.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace vorn {

// Times painting a laid-out tree into a fresh image of `size`, cleared white each time. The first
// paint rasterises every glyph into the font engine's cache and is left out: the figure of
// interest is the steady one.
inline void paintSteadily(benchmark::State &state, const View &root, QSizeF size)
{
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter warmUp(&image);
        paintView(root, warmUp, 1);
    }
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        paintView(root, painter, 1);
    }
}

// Times building a tree with `build`, laying it out at `size` and painting it into an image
// cleared white each time: a first drawing from scratch.
template <typename Build> void drawFromScratch(benchmark::State &state, Build build, QSizeF size)
{
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const View root = build();
        layoutView(root, size);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintView(root, painter, 1);
    }
}

} // namespace vorn
