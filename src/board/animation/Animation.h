#pragma once

#include "protocol/CancellationToken.h"
#include "protocol/Clock.h"

#include <QEasingCurve>
#include <QObject>
#include <chrono>
#include <memory>
#include <qcoro/qcorotask.h>

namespace vorn {

// A value that runs from 0 to 1 over a duration on the injected clock, through an easing curve.
// While it runs it asks for a frame at the display's rate; once it has reached 1 nothing of it
// waits, so a screen where nothing moves runs no timer. Views read value() when they paint, so a
// frame of an animation only paints again. Main thread.
class Animation : public QObject
{
    Q_OBJECT

public:
    struct Curve
    {
        QEasingCurve easing;
        std::chrono::milliseconds duration;
    };

    // The platform's ease-in-out and ease-out curves.
    static Curve easeInOut(std::chrono::milliseconds duration);
    static Curve easeOut(std::chrono::milliseconds duration);

    // 60 frames a second, rounded up to whole nanoseconds so that no sliver of a frame is left
    // at the end of a duration of whole frames.
    static constexpr std::chrono::nanoseconds frameInterval { 16'666'667 };

    explicit Animation(Clock &clock, QObject *parent = nullptr);
    ~Animation() override;

    // Runs from 0 again, starting now.
    void start(Curve curve);
    // Ends at once at 1.
    void finish();
    bool running() const;
    // The eased share of the duration that has passed; 1 when not running.
    double value() const;

Q_SIGNALS:
    // Paint again: the value has moved. The last one comes when the value has reached 1.
    void frame();

private:
    QCoro::Task<void> run(CancellationToken cancel);
    std::chrono::nanoseconds elapsed() const;

    Clock &m_clock;
    Curve m_curve;
    std::chrono::nanoseconds m_start { 0 };
    std::unique_ptr<CancellationSource> m_run;
};

} // namespace vorn
