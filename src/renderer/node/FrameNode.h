#pragma once

#include "renderer/layout/FrameLayout.h"
#include "renderer/node/Node.h"

#include <variant>

namespace vorn {

// A fixed or flexible frame around one child, which is placed at the frame's alignment.
class FrameNode : public ModifierNode
{
public:
    using Frame = std::variant<FixedFrame, FlexibleFrame>;

    FrameNode(NodePtr child, Frame frame)
        : ModifierNode(std::move(child))
        , m_frame(frame)
    {
    }

    double firstBaseline(QSizeF size, const LayoutPass &pass) override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    ProposedSize childProposal(const ProposedSize &proposal) const;
    Alignment alignment() const;
    QRectF childRect(const QRectF &frame, const LayoutPass &pass);

    Frame m_frame;
};

} // namespace vorn
