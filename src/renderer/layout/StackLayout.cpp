/*
 * Lays out children in a row or a column with the same code, by translating widths and heights
 * into lengths along and across the axis. Child sizes are settled first, because the offsets
 * across the axis and the stack's total size are derived from them. stackSize expects sizes that
 * are already distributed, while placeStack distributes again for its final frame. The returned
 * lists use the caller's scratch memory and must not outlive it.
 */
#include "renderer/layout/StackLayout.h"

#include "renderer/layout/Placement.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

double along(Axis axis, QSizeF size)
{
    return axis == Axis::Horizontal ? size.width() : size.height();
}

double across(Axis axis, QSizeF size)
{
    return axis == Axis::Horizontal ? size.height() : size.width();
}

std::optional<double> along(Axis axis, const ProposedSize &proposal)
{
    return axis == Axis::Horizontal ? proposal.width : proposal.height;
}

ProposedSize proposalFor(Axis axis, std::optional<double> main, std::optional<double> cross)
{
    return axis == Axis::Horizontal ? ProposedSize { main, cross } : ProposedSize { cross, main };
}

double totalSpacing(const StackStyle &style, std::size_t count)
{
    return count > 1 ? style.spacing * double(count - 1) : 0;
}

} // namespace

std::pmr::vector<QSizeF> distributeStack(const StackStyle &style, const std::vector<NodePtr> &children,
    const ProposedSize &proposal, const LayoutPass &pass, StackScratch &scratch)
{
    const Axis axis = style.axis;
    const std::optional<double> cross = axis == Axis::Horizontal ? proposal.height : proposal.width;
    std::pmr::vector<QSizeF> sizes(children.size(), scratch.memory());
    const std::optional<double> offered = along(axis, proposal);
    if (!offered) {
        for (std::size_t i = 0; i < children.size(); ++i)
            sizes[i] = children[i]->measure(proposalFor(axis, std::nullopt, cross), pass);
        return sizes;
    }

    struct Child
    {
        std::size_t index;
        double priority;
        double minimum;
        double flexibility;
        bool spacer;
    };
    std::pmr::vector<Child> order(scratch.memory());
    order.reserve(children.size());
    double lowerMinimum = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Each child is probed with nothing and with unbounded length. One that answers the same
        // to both has flexibility 0.
        const double minimum = along(axis, children[i]->measure(proposalFor(axis, 0.0, cross), pass));
        const double maximum = along(axis, children[i]->measure(proposalFor(axis, unbounded, cross), pass));
        const bool spacer = children[i]->isSpacer();
        // A spacer's own priority is ignored, so that all spacers end up in one group.
        order.push_back(
            { i, spacer ? 0 : children[i]->layoutPriority(), minimum, maximum - minimum, spacer });
        // This starts as the sum of all minimums. Each group takes its own out before it is sized,
        // which leaves just what the groups after it need.
        lowerMinimum += minimum;
    }

    // Priority groups, highest first; spacers come after every other child, so that they take
    // what the content leaves rather than a share of it. Within a group the least flexible
    // child goes first, children of equal flexibility in their order.
    std::stable_sort(order.begin(), order.end(), [](const Child &a, const Child &b) {
        if (a.spacer != b.spacer)
            return b.spacer;
        if (a.priority != b.priority)
            return a.priority > b.priority;
        return a.flexibility < b.flexibility;
    });

    double remaining = *offered - totalSpacing(style, children.size());
    for (auto group = order.begin(); group != order.end();) {
        // Sorting has put equal children next to each other, so the first one that differs ends
        // the group.
        const auto end = std::find_if(group, order.end(),
            [&](const Child &c) { return c.spacer != group->spacer || c.priority != group->priority; });
        for (auto it = group; it != end; ++it)
            lowerMinimum -= it->minimum;
        // With 200 remaining and a lower group whose minimum is 50, this group may share 150. If
        // it takes all of that, the lower group finds 50 remaining.
        double available = remaining - lowerMinimum;
        std::size_t left = std::size_t(end - group);
        for (auto it = group; it != end; ++it) {
            // An answer can exceed its share, so what is left may turn negative; the children
            // after it are then offered 0.
            const double share = std::max(0.0, available / double(left));
            QSizeF &size = sizes[it->index];
            size = children[it->index]->measure(proposalFor(axis, share, cross), pass);
            // What a child leaves of its share goes to the rest of the group: of 200 for two, a
            // first child that takes 40 leaves an offer of 160. The second total carries over to
            // the next group.
            available -= along(axis, size);
            remaining -= along(axis, size);
            --left;
        }
        group = end;
    }
    return sizes;
}

CrossPlacement placeAcrossStack(const StackStyle &style, const std::vector<NodePtr> &children,
    const std::pmr::vector<QSizeF> &sizes, double available, const LayoutPass &pass, StackScratch &scratch)
{
    CrossPlacement placement { std::pmr::vector<double>(children.size(), scratch.memory()) };
    if (style.alignment == CrossAlignment::FirstTextBaseline && style.axis == Axis::Horizontal) {
        // The lowest baseline must be known before any child can be shifted, hence two loops.
        // Baselines at 12 and 20 give offsets 8 and 0, and a first child 16 high then reaches down
        // to 24.
        std::pmr::vector<double> baselines(children.size(), scratch.memory());
        for (std::size_t i = 0; i < children.size(); ++i) {
            baselines[i] = children[i]->firstBaseline(sizes[i], pass);
            placement.baseline = std::max(placement.baseline, baselines[i]);
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            placement.offsets[i] = placement.baseline - baselines[i];
            placement.length = std::max(placement.length, placement.offsets[i] + sizes[i].height());
        }
        return placement;
    }
    for (const QSizeF &size : sizes)
        placement.length = std::max(placement.length, across(style.axis, size));
    // Aligning within infinite room would give no usable offsets, so the longest child sets the
    // room instead.
    const double room = std::isfinite(available) ? available : placement.length;
    // Baseline alignment in a vertical stack also arrives here and counts as centred.
    const double alignment = style.alignment == CrossAlignment::Start ? 0
        : style.alignment == CrossAlignment::End                      ? 1
                                                                      : 0.5;
    for (std::size_t i = 0; i < children.size(); ++i)
        placement.offsets[i] = alignedOffset(room, across(style.axis, sizes[i]), alignment);
    return placement;
}

QSizeF stackSize(const StackStyle &style, const std::vector<NodePtr> &children,
    const std::pmr::vector<QSizeF> &sizes, const LayoutPass &pass, StackScratch &scratch)
{
    double length = totalSpacing(style, children.size());
    for (const QSizeF &size : sizes)
        length += along(style.axis, size);
    // Only the length is used, and it does not depend on the room passed in, so no real width or
    // height is needed.
    const double crossLength = placeAcrossStack(style, children, sizes, unbounded, pass, scratch).length;
    return style.axis == Axis::Horizontal ? QSizeF(length, crossLength) : QSizeF(crossLength, length);
}

void placeStack(const StackStyle &style, const std::vector<NodePtr> &children, const QRectF &frame,
    const LayoutPass &pass)
{
    // Declared before the lists that draw on its memory, so that it is destroyed after them.
    StackScratch scratch;
    const std::pmr::vector<QSizeF> sizes
        = distributeStack(style, children, ProposedSize::of(frame.size()), pass, scratch);
    const CrossPlacement cross
        = placeAcrossStack(style, children, sizes, across(style.axis, frame.size()), pass, scratch);
    double position = 0;
    // Children are packed from the frame's start, and any length they did not take stays empty at
    // the end.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const QPointF origin = style.axis == Axis::Horizontal
            ? QPointF(frame.left() + position, frame.top() + cross.offsets[i])
            : QPointF(frame.left() + cross.offsets[i], frame.top() + position);
        children[i]->place(QRectF(origin, sizes[i]), pass);
        position += along(style.axis, sizes[i]) + style.spacing;
    }
}

} // namespace vorn
