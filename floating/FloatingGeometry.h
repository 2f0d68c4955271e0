#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tavrin {

/// The screen edges the floating window docks at, in the order of their menu items; EdgeNone
/// when no item is checked.
enum DockEdge : int { EdgeTop = 0, EdgeBottom = 1, EdgeLeft = 2, EdgeRight = 3, EdgeNone = 4 };

/// Sizes of the floating window's parts, in twips.
namespace FloatingTwips {
inline constexpr int Strip = 50;        ///< what stays on the screen of a window hidden at an edge
inline constexpr int Margin = 30;       ///< the frame colour's border around the inside
inline constexpr int Grip = 105;        ///< the resize grip's side
inline constexpr int MinimumSide = 500; ///< a width or height the grip takes must be above this
inline constexpr int DefaultSide = 600;
} // namespace FloatingTwips

/// \a twips in pixels at \a dpi (1440 twips to the inch), to the nearest pixel.
int twipsToPixels(double twips, double dpi);
/// \a pixels in twips at \a dpi, to the nearest twip.
int pixelsToTwips(double pixels, double dpi);

/// Where \a window goes when it hides at \a edge of \a screen, \a strip pixels of it left on
/// the screen and kept within the screen along the edge.
QPoint hiddenPosition(const QRect& window, const QRect& screen, int edge, int strip);
/// Where \a window goes when the pointer brings it out at \a edge of \a screen.
QPoint shownPosition(const QRect& window, const QRect& screen, int edge);
/// \a window moved so that no part of it sticks out of \a screen at the left or the top, and
/// none at the right or the bottom when it fits.
QPoint pulledOnScreen(const QRect& window, const QRect& screen);
/// The size a drag of the grip gives: \a size grown by \a offset, each side taken only when it
/// comes out above \a minimum (else that side stays).
QSize gripSize(QSize size, QPoint offset, int minimum);
/// The time's font size in points for a picture area of \a twips: the smaller of width / 84
/// and height / 42, each to the nearest whole point; never below 1.
int timeFontSize(QSize twips);
/// The inside of a window of \a size: all of it without a frame, else \a margin less all round.
QRect innerRect(QSize size, bool noFrame, int margin);

} // namespace tavrin
