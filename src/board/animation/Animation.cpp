/*
 * Turns clock time into an eased value and paces repaints with a coroutine. start() ends the
 * previous run, notes the time and launches run(), which sleeps up to a frame at a time and emits
 * frame() after each sleep. value() works from the clock at the moment of the call, so a late wake
 * does not distort it. m_run marks the current run: without it the value is 1.
 */
#include "board/animation/Animation.h"

#include <QPointF>
#include <QPointer>
#include <algorithm>

namespace vorn {

namespace {

QEasingCurve cubicBezier(QPointF first, QPointF second)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

} // namespace

Animation::Curve Animation::easeInOut(std::chrono::milliseconds duration)
{
    return { cubicBezier(QPointF(0.42, 0), QPointF(0.58, 1)), duration };
}

Animation::Curve Animation::easeOut(std::chrono::milliseconds duration)
{
    return { cubicBezier(QPointF(0, 0), QPointF(0.58, 1)), duration };
}

Animation::Animation(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_curve(easeInOut(std::chrono::milliseconds::zero()))
{
}

Animation::~Animation()
{
    if (m_run)
        m_run->cancel();
}

void Animation::start(Curve curve)
{
    finish();
    m_curve = std::move(curve);
    m_start = m_clock.monotonicNow();
    // No run is launched for a zero or negative duration: value() is 1 at once and no frame()
    // follows.
    if (m_curve.duration <= std::chrono::milliseconds::zero())
        return;
    m_run = std::make_unique<CancellationSource>();
    run(m_run->token());
}

void Animation::finish()
{
    if (m_run)
        m_run->cancel();
    m_run.reset();
}

bool Animation::running() const
{
    return m_run && elapsed() < m_curve.duration;
}

double Animation::value() const
{
    if (!running())
        return 1;
    // 50 ms into 200 ms gives a share of 0.25, which the curve then eases.
    const double share = std::chrono::duration<double>(elapsed()) / m_curve.duration;
    return std::clamp(m_curve.easing.valueForProgress(std::clamp(share, 0.0, 1.0)), 0.0, 1.0);
}

std::chrono::nanoseconds Animation::elapsed() const
{
    return m_clock.monotonicNow() - m_start;
}

QCoro::Task<void> Animation::run(CancellationToken cancel)
{
    // A cancelled run may be woken once more, possibly after the animation is gone: it touches
    // nothing then.
    QPointer<Animation> self(this);
    for (;;) {
        // With wakes on time, 40 ms are slept as two whole frames and a last one of about 6.7 ms.
        const auto left = m_curve.duration - elapsed();
        if (!co_await m_clock.sleep(std::min<std::chrono::nanoseconds>(left, frameInterval), cancel)
            || cancel.isCancelled() || !self)
            co_return;
        const bool ended = elapsed() >= m_curve.duration;
        // Reset before the signal, so that a slot reads 1 and may start a new run that this one
        // will not clear.
        if (ended)
            m_run.reset(); // ends this run's token's owner; `cancel` stays valid as a copy
        Q_EMIT frame();
        // A slot may have deleted or restarted the animation, so both are checked before the loop
        // touches a member again.
        if (ended || !self || cancel.isCancelled())
            co_return;
    }
}

} // namespace vorn
