#include "renderer/layout/StackLayout.h"

#include "renderer/layout/Placement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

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

std::vector<QSizeF> distributeStack(const StackStyle &style, const std::vector<NodePtr> &children,
    const ProposedSize &proposal, const LayoutPass &pass)
{
    const Axis axis = style.axis;
    const std::optional<double> cross = axis == Axis::Horizontal ? proposal.height : proposal.width;
    std::vector<QSizeF> sizes(children.size());
    const std::optional<double> offered = along(axis, proposal);
    if (!offered) {
        for (std::size_t i = 0; i < children.size(); ++i)
            sizes[i] = children[i]->measure(proposalFor(axis, std::nullopt, cross), pass);
        return sizes;
    }

    std::vector<double> minimum(children.size()), flexibility(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        minimum[i] = along(axis, children[i]->measure(proposalFor(axis, 0.0, cross), pass));
        const double maximum = along(axis, children[i]->measure(proposalFor(axis, unbounded, cross), pass));
        flexibility[i] = maximum - minimum[i];
    }

    // Priority groups, highest first; spacers come after every other child, so that they take
    // what the content leaves rather than a share of it.
    std::map<double, std::vector<std::size_t>, std::greater<>> groups;
    std::vector<std::size_t> spacers;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->isSpacer())
            spacers.push_back(i);
        else
            groups[children[i]->layoutPriority()].push_back(i);
    }

    double remaining = *offered - totalSpacing(style, children.size());
    double lowerMinimum = std::accumulate(minimum.begin(), minimum.end(), 0.0);
    auto sizeGroup = [&](std::vector<std::size_t> &members) {
        for (std::size_t i : members)
            lowerMinimum -= minimum[i];
        std::stable_sort(members.begin(), members.end(),
            [&](std::size_t a, std::size_t b) { return flexibility[a] < flexibility[b]; });
        double available = remaining - lowerMinimum;
        std::size_t left = members.size();
        for (std::size_t i : members) {
            const double share = std::max(0.0, available / double(left));
            sizes[i] = children[i]->measure(proposalFor(axis, share, cross), pass);
            available -= along(axis, sizes[i]);
            remaining -= along(axis, sizes[i]);
            --left;
        }
    };
    for (auto &[priority, members] : groups)
        sizeGroup(members);
    sizeGroup(spacers);
    return sizes;
}

CrossPlacement placeAcrossStack(const StackStyle &style, const std::vector<NodePtr> &children,
    const std::vector<QSizeF> &sizes, double available, const LayoutPass &pass)
{
    CrossPlacement placement;
    placement.offsets.resize(children.size());
    if (style.alignment == CrossAlignment::FirstTextBaseline && style.axis == Axis::Horizontal) {
        std::vector<double> baselines(children.size());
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
    const double room = std::isfinite(available) ? available : placement.length;
    const double alignment = style.alignment == CrossAlignment::Start ? 0
        : style.alignment == CrossAlignment::End                      ? 1
                                                                      : 0.5;
    for (std::size_t i = 0; i < children.size(); ++i)
        placement.offsets[i] = alignedOffset(room, across(style.axis, sizes[i]), alignment);
    return placement;
}

QSizeF stackSize(const StackStyle &style, const std::vector<NodePtr> &children,
    const std::vector<QSizeF> &sizes, const LayoutPass &pass)
{
    double length = totalSpacing(style, children.size());
    for (const QSizeF &size : sizes)
        length += along(style.axis, size);
    const double crossLength = placeAcrossStack(style, children, sizes, unbounded, pass).length;
    return style.axis == Axis::Horizontal ? QSizeF(length, crossLength) : QSizeF(crossLength, length);
}

void placeStack(const StackStyle &style, const std::vector<NodePtr> &children, const QRectF &frame,
    const LayoutPass &pass)
{
    const std::vector<QSizeF> sizes = distributeStack(style, children, ProposedSize::of(frame.size()), pass);
    const CrossPlacement cross
        = placeAcrossStack(style, children, sizes, across(style.axis, frame.size()), pass);
    double position = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const QPointF origin = style.axis == Axis::Horizontal
            ? QPointF(frame.left() + position, frame.top() + cross.offsets[i])
            : QPointF(frame.left() + cross.offsets[i], frame.top() + position);
        children[i]->place(QRectF(origin, sizes[i]), pass);
        position += along(style.axis, sizes[i]) + style.spacing;
    }
}

} // namespace vorn
