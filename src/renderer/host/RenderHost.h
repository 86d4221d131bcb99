#pragma once

#include "renderer/core/Environment.h"
#include "renderer/view/View.h"

#include <QWidget>
#include <functional>

namespace vorn {

// A widget that shows a view tree. The tree is laid out at the widget's size divided by the
// scale and painted scaled, so a whole screen of fixed point size can be shown at any size.
// The tree's environment carries the device pixel ratio of the window, and is laid out again
// when the window comes to a screen of another ratio. Clicks and key presses go to the views
// that take them; a button shows its pressed look while the mouse is held on it.
class RenderHost : public QWidget
{
    Q_OBJECT

public:
    explicit RenderHost(QWidget *parent = nullptr);

    // Shows `build()`; it is called again on every refresh(), so it may read changing state.
    void setContent(std::function<View()> build);
    // The environment the tree is laid out in; its devicePixelRatio is the window's.
    void setEnvironment(const Environment &environment);
    void setScale(double scale);
    double scale() const { return m_scale; }
    void setBackground(QColor color);

    // Builds the tree afresh and repaints. A bare update() paints the same tree again.
    void refresh();
    // How often the tree on show was laid out: a repaint that only paints adds none.
    int layoutCount() const { return m_layoutCount; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ensureLayout();
    QPointF toPoints(QPointF position) const;

    std::function<View()> m_build;
    View m_root;
    // The tree laid out before m_root, until m_root is laid out; nothing otherwise.
    View m_shown;
    Environment m_environment;
    // The device pixel ratio of the last layout.
    double m_laidOutRatio = 0;
    double m_scale = 1;
    QColor m_background = Qt::transparent;
    bool m_layoutValid = false;
    int m_layoutCount = 0;
    class Node *m_pressed = nullptr;
};

} // namespace vorn
