#pragma once

#include <QObject>

class QWidget;

namespace vorn {

// Keeps the mouse wheel scrolling the panel when it passes over a picker or a slider: without
// it, scrolling through the panel would change the reply policy, the preset or the server it
// happens to cross. A control takes the wheel only while it has the keyboard focus.
class WheelGuard : public QObject
{
    Q_OBJECT

public:
    // Guards every picker and slider inside `area`.
    static void guard(QWidget *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelGuard(QObject *parent);
};

} // namespace vorn
