#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace tavrin {

/// Sizes of the main window's docking and effects, in twips.
namespace MainWindowTwips {
inline constexpr int Sliver = 50; ///< what stays on the screen of a window docked at an edge
inline constexpr int EffectStep = 10;
} // namespace MainWindowTwips

/// How fast the effects grow and shrink the window: 10-twip steps a second. A side of the
/// main window takes about half a second, whatever the screen's refresh, which only decides
/// how many of the steps are shown.
inline constexpr int EffectStepsPerSecond = 1000;

/// Where one look at the pointer puts the main window docked at \a edge (0 top, 1 bottom,
/// 2 left, 3 right) of \a screen: slid off the edge with \a sliver of \a frame left on the
/// screen while the pointer is elsewhere, back at the edge while it is \a pointerInside.
/// Nothing for a window that stays: a minimised or maximised one (\a leftAlone), an edge
/// outside 0 to 3, or a window already in its place. Any unit will do, pixels or twips.
std::optional<QPoint> dockedPosition(const QRect& frame, const QRect& screen, int edge, int sliver,
                                     bool pointerInside, bool leftAlone);

/// The window's size \a elapsedMs into the start effect that grows it to \a full: its width
/// from nothing first, its height second, each in whole effect steps. \a done once the whole
/// size is reached.
QSize startEffectSize(qint64 elapsedMs, QSize full, bool* done = nullptr);
/// The same for the exit effect, which shrinks \a full to nothing: its height first.
QSize exitEffectSize(qint64 elapsedMs, QSize full, bool* done = nullptr);

} // namespace tavrin
