#pragma once
// Small plane-geometry helpers that the connector code and the XML readers share: bringing an angle
// into one turn, testing a number against a tolerance, and the squared distance between two points.
// Stateless.

#include "foundation/automation/Variant.h"

namespace Geometry {

/// A full turn as NormalizeAngle counts it.
constexpr double kFullTurn = 6.28318530718;

/// The angle (anything convertible to a Double) brought into [0, kFullTurn); a value closer than
/// 4.848e-6 below a full turn counts as 0. Infinity fails with "Overflow" (6), NaN as not a number
/// (5), and a value that cannot be converted with its conversion's error.
double NormalizeAngle(const Variant& angle);
/// |value| <= tolerance.
bool IsNearlyZero(double value, double tolerance);
/// (x1 - x2)² + (y1 - y2)². An overflow is reported ("CConnector::SquareOfDistanceBetweenPoints")
/// and gives +infinity, which no caller takes for a point on another; so does a coordinate that is
/// not a number, reported as such (5). The floating-point status flags are neither read nor changed.
double SquareOfDistanceBetweenPoints(double x1, double y1, double x2, double y2);

}  // namespace Geometry
