#include "floating/FloatingGeometry.h"

#include <QtMath>

#include <algorithm>

namespace tavrin {

namespace {
constexpr double TwipsPerInch = 1440.0;

/// \a value, a window's start along a screen edge of \a length from \a origin: at or below
/// \a low (relative to the edge) the window starts at the edge's start, at or above \a high
/// its far end goes to the edge's end. In this order, so a window longer than the edge ends
/// flush with its end.
int alongEdge(int value, int origin, int length, int size, int low, int high)
{
    int relative = value - origin;
    if (relative <= low)
        relative = 0;
    if (relative >= high)
        relative = length - size;
    return origin + relative;
}
} // namespace

int twipsToPixels(double twips, double dpi)
{
    return qRound(twips * dpi / TwipsPerInch);
}

int pixelsToTwips(double pixels, double dpi)
{
    return dpi > 0 ? qRound(pixels * TwipsPerInch / dpi) : 0;
}

QPoint hiddenPosition(const QRect& window, const QRect& screen, int edge, int strip)
{
    const int w = window.width();
    const int h = window.height();
    const int sw = screen.width();
    const int sh = screen.height();
    const int left = alongEdge(window.x(), screen.x(), sw, w, 0, sw - w);
    const int top = alongEdge(window.y(), screen.y(), sh, h, 0, sh - h);
    switch (edge) {
    case EdgeTop:
        return {left, screen.y() - (h - strip)};
    case EdgeBottom:
        return {left, screen.y() + sh - strip};
    case EdgeLeft:
        return {screen.x() - (w - strip), top};
    case EdgeRight:
        return {screen.x() + sw - strip, top};
    default:
        return window.topLeft();
    }
}

QPoint shownPosition(const QRect& window, const QRect& screen, int edge)
{
    const int w = window.width();
    const int h = window.height();
    const int sw = screen.width();
    const int sh = screen.height();
    // Brought out at the top or bottom, a window counts as off the screen sideways only once
    // all of it is; at the sides the rule is the same as when it hides.
    const int left = alongEdge(window.x(), screen.x(), sw, w, -w, sw);
    const int top = alongEdge(window.y(), screen.y(), sh, h, 0, sh - h);
    switch (edge) {
    case EdgeTop:
        return {left, screen.y()};
    case EdgeBottom:
        return {left, screen.y() + sh - h};
    case EdgeLeft:
        return {screen.x(), top};
    case EdgeRight:
        return {screen.x() + sw - w, top};
    default:
        return window.topLeft();
    }
}

QPoint pulledOnScreen(const QRect& window, const QRect& screen)
{
    int left = window.x() - screen.x();
    int top = window.y() - screen.y();
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (left > screen.width() - window.width())
        left = screen.width() - window.width();
    if (top > screen.height() - window.height())
        top = screen.height() - window.height();
    return {screen.x() + left, screen.y() + top};
}

QSize gripSize(QSize size, QPoint offset, int minimum)
{
    const int width = size.width() + offset.x();
    const int height = size.height() + offset.y();
    return {width > minimum ? width : size.width(), height > minimum ? height : size.height()};
}

int timeFontSize(QSize twips)
{
    return std::max(1, std::min(qRound(twips.width() / 84.0), qRound(twips.height() / 42.0)));
}

QRect innerRect(QSize size, bool noFrame, int margin)
{
    if (noFrame)
        return {QPoint(0, 0), size};
    return {margin, margin, size.width() - 2 * margin, size.height() - 2 * margin};
}

} // namespace tavrin
