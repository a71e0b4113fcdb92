#include "core/Geometry.h"

#include <cmath>
#include <limits>

#include "foundation/automation/ErrorTrap.h"

namespace Geometry {

namespace {

// Closer than this below a full turn is no turn at all.
constexpr double kNearlyAFullTurn = 4.848e-6;
// Beyond this many turns the value is reduced at once: stepping a turn at a time would take for
// ever for a huge value.
constexpr double kTurnsStepped = 1024;

}  // namespace

double NormalizeAngle(const Variant& angle) {
    double a = angle.ToDouble();
    if (std::isnan(a)) throw AutomationError(AutomationErrors::InvalidProcedureCall, "Geometry", "The angle is not a number");
    if (std::isinf(a)) throw AutomationError(AutomationErrors::Overflow, "Geometry", "Overflow");
    if (std::fabs(a) > kTurnsStepped * kFullTurn) {
        a = std::fmod(a, kFullTurn);
        if (a < 0) a += kFullTurn;
    }
    if (a >= kFullTurn) {
        while (a >= kFullTurn) a -= kFullTurn;
    } else {
        while (a < 0) a += kFullTurn;
    }
    if (IsNearlyZero(a - kFullTurn, kNearlyAFullTurn)) a = 0;
    return a;
}

bool IsNearlyZero(double value, double tolerance) { return std::fabs(value) <= tolerance; }

// Decided from the result: an optimiser may move the arithmetic past a test of the floating-point
// flags, which would then never see the overflow.
double SquareOfDistanceBetweenPoints(double x1, double y1, double x2, double y2) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    const double square = dx * dx + dy * dy;
    if (std::isfinite(square)) return square;
    ReportTrappedError(std::isnan(square) ? AutomationError(AutomationErrors::InvalidProcedureCall, "Geometry",
                                                            "A coordinate is not a number")
                                          : AutomationError(AutomationErrors::Overflow, "Geometry", "Overflow"),
                       "CConnector::SquareOfDistanceBetweenPoints");
    return std::numeric_limits<double>::infinity();
}

}  // namespace Geometry
