#pragma once

#include "renderer/core/Geometry.h"
#include "renderer/node/Node.h"

#include <array>
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace vorn {

// Where children line up across a stack's axis.
enum class CrossAlignment { Start, Center, End, FirstTextBaseline };

struct StackStyle
{
    Axis axis = Axis::Vertical;
    CrossAlignment alignment = CrossAlignment::Center;
    double spacing = 8;
};

// Room for the working lists of one stack layout: a stack of a few dozen children lays out
// without the heap, which a layout pass would otherwise call tens of thousands of times.
class StackScratch
{
public:
    std::pmr::memory_resource *memory() { return &m_resource; }

private:
    std::array<std::byte, 1536> m_buffer;
    std::pmr::monotonic_buffer_resource m_resource { m_buffer.data(), m_buffer.size() };
};

// The lengths along the axis the stack's children take when the stack is offered `proposal`.
// Children are sized by layout priority, highest first; a group of equal priority may use what
// is left after every lower group got its minimum; within a group the least flexible child
// (maximum minus minimum length) is sized first and each is offered an equal share of what
// remains. With no length offered every child is asked for its ideal length.
std::pmr::vector<QSizeF> distributeStack(const StackStyle &style, const std::vector<NodePtr> &children,
    const ProposedSize &proposal, const LayoutPass &pass, StackScratch &scratch);

// Each child's offset across the axis and the stack's cross length, for children of `sizes`.
struct CrossPlacement
{
    std::pmr::vector<double> offsets;
    double length = 0;
    // Distance of the shared baseline from the stack's top, for baseline alignment.
    double baseline = 0;
};
CrossPlacement placeAcrossStack(const StackStyle &style, const std::vector<NodePtr> &children,
    const std::pmr::vector<QSizeF> &sizes, double available, const LayoutPass &pass, StackScratch &scratch);

QSizeF stackSize(const StackStyle &style, const std::vector<NodePtr> &children,
    const std::pmr::vector<QSizeF> &sizes, const LayoutPass &pass, StackScratch &scratch);

void placeStack(const StackStyle &style, const std::vector<NodePtr> &children, const QRectF &frame,
    const LayoutPass &pass);

} // namespace vorn
