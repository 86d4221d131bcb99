#include "renderer/host/RenderHost.h"

#include "renderer/node/Node.h"
#include "renderer/view/ViewRendering.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace vorn {

RenderHost::RenderHost(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void RenderHost::setContent(std::function<View()> build)
{
    m_build = std::move(build);
    refresh();
}

void RenderHost::setEnvironment(const Environment &environment)
{
    m_environment = environment;
    m_layoutValid = false;
    update();
}

void RenderHost::setScale(double scale)
{
    if (!(scale > 0) || !std::isfinite(scale) || scale == m_scale)
        return;
    m_scale = scale;
    m_layoutValid = false;
    update();
}

void RenderHost::setBackground(QColor color)
{
    m_background = color;
    update();
}

void RenderHost::refresh()
{
    m_pressed = nullptr;
    // The tree laid out last lives until the new one is laid out: the new one's texts find theirs
    // shaped in it, however many texts came between (see TextMetricsCache). A tree built and
    // replaced before any layout goes at once.
    if (m_shown.isNothing())
        m_shown = std::move(m_root);
    m_root = m_build ? m_build() : View();
    m_layoutValid = false;
    update();
}

void RenderHost::ensureLayout()
{
    // Checked at each use rather than on a screen-change event (Qt 6.4 has no public one): a
    // window that moves to a screen of another ratio is painted again, and so is one whose screen
    // changes its ratio. Measured with Qt 6.4's offscreen screens: after a move from a screen of
    // ratio 1 to one of 2, devicePixelRatioF() reads 2 at once and a paint follows.
    const double ratio = devicePixelRatioF();
    if (m_layoutValid && ratio == m_laidOutRatio)
        return;
    Environment environment = m_environment;
    environment.devicePixelRatio = ratio;
    layoutView(m_root, QSizeF(size()) / m_scale, environment);
    m_shown = View();
    m_laidOutRatio = ratio;
    m_layoutValid = true;
    ++m_layoutCount;
}

QPointF RenderHost::toPoints(QPointF position) const
{
    return position / m_scale;
}

void RenderHost::paintEvent(QPaintEvent *)
{
    ensureLayout();
    QPainter painter(this);
    if (m_background.alpha() > 0)
        painter.fillRect(rect(), m_background);
    paintView(m_root, painter, m_scale);
}

void RenderHost::resizeEvent(QResizeEvent *event)
{
    m_layoutValid = false;
    QWidget::resizeEvent(event);
}

void RenderHost::mousePressEvent(QMouseEvent *event)
{
    ensureLayout();
    m_pressed = m_root.node()->hitTest(toPoints(event->position()));
    if (m_pressed && m_pressed->setPressed(true)) {
        m_layoutValid = false;
        update();
    }
    event->setAccepted(m_pressed != nullptr);
}

void RenderHost::mouseReleaseEvent(QMouseEvent *event)
{
    Node *pressed = std::exchange(m_pressed, nullptr);
    if (!pressed)
        return;
    if (pressed->setPressed(false)) {
        m_layoutValid = false;
        update();
    }
    ensureLayout();
    // The click counts only when released over the view it started on.
    if (m_root.node()->hitTest(toPoints(event->position())) == pressed)
        pressed->click();
}

void RenderHost::keyPressEvent(QKeyEvent *event)
{
    ensureLayout();
    if (!keyPressView(m_root, event->keyCombination()))
        QWidget::keyPressEvent(event);
}

} // namespace vorn
