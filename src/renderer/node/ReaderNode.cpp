/*
 * Builds content from a value that arrives only during layout: one node builds from the
 * environment in resolve, the other from its final size in placeChildren. Both keep the content
 * until that value changes, and a null build result becomes an EmptyNode. The content then goes
 * through resolve, measure and place like other children.
 */
#include "renderer/node/ReaderNode.h"

namespace vorn {

namespace {

NodePtr orEmpty(NodePtr node)
{
    return node ? std::move(node) : std::make_shared<EmptyNode>();
}

} // namespace

void EnvironmentReaderNode::resolve(const EnvironmentPtr &environment, const LayoutPass &pass)
{
    // Equal values behind a new pointer keep the content. The check has to run before
    // m_environment is overwritten below.
    if (!m_content || !m_environment || (m_environment != environment && *m_environment != *environment))
        m_content = orEmpty(m_build(*environment));
    m_environment = environment;
    m_content->resolve(environment, pass);
}

QSizeF EnvironmentReaderNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &pass)
{
    return m_content->measure(proposal, pass);
}

void EnvironmentReaderNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    m_content->place(frame, pass);
}

double EnvironmentReaderNode::firstBaseline(QSizeF size, const LayoutPass &pass)
{
    return m_content->firstBaseline(size, pass);
}

double EnvironmentReaderNode::layoutPriority() const
{
    if (style.layoutPriority)
        return *style.layoutPriority;
    // There is no content before the first resolve, so the priority is 0 until then.
    return m_content ? m_content->layoutPriority() : 0;
}

std::vector<Node *> EnvironmentReaderNode::children() const
{
    if (!m_content)
        return {};
    return { m_content.get() };
}

QSizeF GeometryReaderNode::sizeThatFits(const ProposedSize &proposal, const LayoutPass &)
{
    // The content has no say in the size, since it is built only once the frame is known.
    return proposal.replacingUnspecified({ idealLength, idealLength });
}

void GeometryReaderNode::placeChildren(const QRectF &frame, const LayoutPass &pass)
{
    if (!m_content || m_builtFor != frame.size()) {
        m_content = orEmpty(m_build(frame.size()));
        m_builtFor = frame.size();
    }
    // Newly built content has no environment yet, so it must be resolved before it is measured.
    m_content->resolve(m_environment, pass);
    const QSizeF size = m_content->measure(ProposedSize::of(frame.size()), pass);
    // The content keeps its own measured size at the frame's top left corner rather than being
    // stretched to fill it.
    m_content->place(QRectF(frame.topLeft(), size), pass);
}

std::vector<Node *> GeometryReaderNode::children() const
{
    if (!m_content)
        return {};
    return { m_content.get() };
}

} // namespace vorn
