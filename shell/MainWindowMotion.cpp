#include "shell/MainWindowMotion.h"

#include "floating/FloatingGeometry.h"

#include <algorithm>

namespace tavrin {

namespace {

/// The effect steps done \a elapsedMs into an effect.
qint64 stepsAfter(qint64 elapsedMs)
{
    return elapsedMs <= 0 ? 0 : elapsedMs * EffectStepsPerSecond / 1000;
}

} // namespace

std::optional<QPoint> dockedPosition(const QRect& frame, const QRect& screen, int edge, int sliver,
                                     bool pointerInside, bool leftAlone)
{
    if (leftAlone || edge < EdgeTop || edge > EdgeRight)
        return std::nullopt;
    const QPoint to =
        pointerInside ? shownPosition(frame, screen, edge) : hiddenPosition(frame, screen, edge, sliver);
    if (to == frame.topLeft())
        return std::nullopt;
    return to;
}

QSize startEffectSize(qint64 elapsedMs, QSize full, bool* done)
{
    // The width runs through 0, 10, 20, ... up to the whole width with no height, then the
    // height the same way: one step each.
    const qint64 widthSteps = full.width() / MainWindowTwips::EffectStep;
    const qint64 heightSteps = full.height() / MainWindowTwips::EffectStep;
    const qint64 step = stepsAfter(elapsedMs);
    const bool finished = step > widthSteps + heightSteps + 1;
    if (done)
        *done = finished;
    if (finished)
        return full;
    if (step <= widthSteps)
        return {int(step * MainWindowTwips::EffectStep), 0};
    return {int(widthSteps * MainWindowTwips::EffectStep),
            int((step - widthSteps - 1) * MainWindowTwips::EffectStep)};
}

QSize exitEffectSize(qint64 elapsedMs, QSize full, bool* done)
{
    // The height runs down from the whole height while it stays at or above 0, then the
    // width the same way.
    const qint64 widthSteps = full.width() / MainWindowTwips::EffectStep;
    const qint64 heightSteps = full.height() / MainWindowTwips::EffectStep;
    const qint64 step = stepsAfter(elapsedMs);
    const bool finished = step > widthSteps + heightSteps + 1;
    if (done)
        *done = finished;
    const int leastHeight = int(full.height() - heightSteps * MainWindowTwips::EffectStep);
    if (step <= heightSteps)
        return {full.width(), int(full.height() - step * MainWindowTwips::EffectStep)};
    const qint64 widthStep = std::min(step - heightSteps - 1, widthSteps);
    return {int(full.width() - widthStep * MainWindowTwips::EffectStep), leastHeight};
}

} // namespace tavrin
