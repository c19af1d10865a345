#pragma once

#include <QPointF>
#include <cmath>

namespace vorq {

// How the charts read the pointer, the same on every chart of the station.

// How near a press must be to a cursor line to pick it up.
constexpr double kCursorGrabDistance = 5.0;

// Whether a press released `moved` away from where it went down is a click. A hand on a
// touchpad rarely releases exactly where it pressed; past a few pixels it meant to drag.
inline bool isClick(QPointF moved) {
  constexpr double kClickSlack = 4.0;
  return std::abs(moved.x()) <= kClickSlack && std::abs(moved.y()) <= kClickSlack;
}

}  // namespace vorq
