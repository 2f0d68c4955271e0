#pragma once

#include <QPixmap>

namespace tavrin {

/// The traffic-light pictures, by their icon resource numbers: 101 red, 102 yellow, 103 green.
inline constexpr int TrafficLightRed = 101;
inline constexpr int TrafficLightCount = 3;

/// Traffic light \a id (101 to 103) drawn for \a size pixels: a dark housing whose lamp of
/// that colour is lit. A null picture for any other id.
QPixmap trafficLight(int id, QSize size);

} // namespace tavrin
