#pragma once

#include "renderer/node/Node.h"

#include <functional>

namespace vorn {

// Content built from the environment it is drawn in (the appearance, a flag of an enclosing
// view), rebuilt when a layout hands down an environment that differs in any value.
class EnvironmentReaderNode : public Node
{
public:
    using Build = std::function<NodePtr(const Environment &)>;

    explicit EnvironmentReaderNode(Build build)
        : m_build(std::move(build))
    {
    }

    void resolve(const EnvironmentPtr &environment, const LayoutPass &pass) override;
    double firstBaseline(QSizeF size, const LayoutPass &pass) override;
    double layoutPriority() const override;
    std::vector<Node *> children() const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    Build m_build;
    NodePtr m_content;
};

// Content built from the size it is given: takes all it is offered and builds its content for
// that size when placed, its content at the top-leading corner.
class GeometryReaderNode : public Node
{
public:
    using Build = std::function<NodePtr(QSizeF)>;
    static constexpr double idealLength = 10;

    explicit GeometryReaderNode(Build build)
        : m_build(std::move(build))
    {
    }

    std::vector<Node *> children() const override;

protected:
    QSizeF sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass) override;
    void placeChildren(const QRectF &frame, const LayoutPass &pass) override;

private:
    Build m_build;
    NodePtr m_content;
    QSizeF m_builtFor;
};

} // namespace vorn
