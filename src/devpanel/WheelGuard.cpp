#include "devpanel/WheelGuard.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace vorn {

WheelGuard::WheelGuard(QObject *parent)
    : QObject(parent)
{
}

void WheelGuard::guard(QWidget *area)
{
    auto *guard = new WheelGuard(area);
    QList<QWidget *> controls;
    for (QComboBox *picker : area->findChildren<QComboBox *>())
        controls.append(picker);
    for (QAbstractSlider *slider : area->findChildren<QAbstractSlider *>()) {
        // Scroll bars of the panel's own scrolling views scroll as they always do.
        if (!slider->inherits("QScrollBar"))
            controls.append(slider);
    }
    for (QWidget *control : controls) {
        control->setFocusPolicy(Qt::StrongFocus);
        control->installEventFilter(guard);
    }
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && !static_cast<QWidget *>(watched)->hasFocus()) {
        // Ignored, the event goes on to the parents and scrolls the panel.
        event->ignore();
        return true;
    }
    return false;
}

} // namespace vorn
