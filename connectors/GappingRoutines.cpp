/*
 * Reads and writes the gaps of a connector's line, which the engine holds in a gapping style as
 * pairs of points. Callers see them in two forms: a flat array of line parameters, start and
 * finish in turn, or the end points themselves. Writing replaces the whole set and goes through
 * one function, which turns parameters back into points. After a split, the gap points are tested
 * against a half's geometry, and those that fit are written to it as parameters.
 */
#include "connectors/GappingRoutines.h"

#include <algorithm>
#include <cmath>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/engine/IRuzStyles.h"
#include "core/CScreenUpdatingExcursion.h"
#include "foundation/automation/ErrorTrap.h"

namespace GappingRoutines {

namespace {

// The managed style whose gapping interface carries a line's gaps.
constexpr const char* kGappingStyleClass = "{38000201-766C-4CAF-A422-D6C82D711FAA}";

// An odd array's last gap asks for an entry past its end: that is refused, never read.
double Entry(const std::vector<double>& gaps, size_t index) {
    // Three entries count as two gaps, and the second asks for index 3 of an array that ends at 2.
    if (index >= gaps.size())
        throw AutomationError(AutomationErrors::SubscriptOutOfRange, "GappingRoutines", "Subscript out of range");
    return gaps[index];
}

std::shared_ptr<IRuzLineString> LineStringOf(const std::shared_ptr<IRuzObject>& connector) {
    return RuzAs<IRuzConnector>(connector)->LineString();
}

}  // namespace

// Halves round to the even number in the default rounding mode: 1 entry gives 0 gaps, 3 give 2 and
// 5 give 2. The 0 for a single entry matters, because that is how GetGapSegments says "no gaps".
int32_t GapCount(const std::vector<double>& gaps) { return static_cast<int32_t>(std::lrint(static_cast<double>(gaps.size()) / 2)); }

void GetGapSegments(const std::shared_ptr<IRuzObject>& connector, std::vector<double>& gaps) {
    TrapStep("GappingRoutines::GetGapSegments()", [&] {
        const auto line = LineStringOf(connector);
        const auto geometry = RuzRequire(line).GetGeometry();
        const auto style = line->GappingStyle();
        const int32_t count = style ? style->GapCount() : 0;
        if (count == 0) {
            // One zero stands for no gaps; handed to SetGapSegments it counts as 0 and clears the
            // line.
            gaps.assign(1, 0.0);
            return;
        }
        gaps.assign(static_cast<size_t>(2 * count), 0.0);
        for (int32_t gap = 0; gap < count; ++gap) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            std::shared_ptr<IRuzObject> ignored;
            // The style numbers gaps from 1, the array from 0: gap 2 fills entries 2 and 3. If a
            // read fails midway, the entries not yet filled stay 0.
            style->GetGap(gap + 1, x1, y1, x2, y2, ignored);
            gaps[static_cast<size_t>(2 * gap)] = geometry->GetParameterFromPoint(x1, y1);
            gaps[static_cast<size_t>(2 * gap + 1)] = geometry->GetParameterFromPoint(x2, y2);
        }
    });
}

// The step names what was being done when a failure is reported.
void SetGapSegments(const std::shared_ptr<IRuzDocument>& document, const std::shared_ptr<IRuzObject>& connector,
                    const std::vector<double>& gaps) {
    if (!connector) return;
    std::string step;
    // Given back once the failure, if any, has been reported under the step it happened in.
    CScreenUpdatingExcursion screen;
    TrapWith(
        false,
        [&] {
            const int32_t count = GapCount(gaps);
            step = "Number of gaps =" + std::to_string(count);
            // Clearing needs neither the document nor a gapping style, so it comes before both are
            // asked for.
            if (count == 0) {
                RemoveAllGaps(connector);
                return true;
            }
            if (const auto editor = RuzRequire(RuzRequire(document).Application()).RUZApplication()) {
                step = "lock screen updating";
                screen.Start(editor);
            }
            const auto line = LineStringOf(connector);
            const auto geometry = RuzRequire(line).GetGeometry();
            auto style = line->GappingStyle();
            if (!style) {
                step = "Creating a managed style";
                style = RuzRequire(document->ActiveSheet()).AddManagedStyle(kGappingStyleClass)->GappingStyle();
                style->AttachTo(line);
            } else {
                // Emptying the existing style first makes the call replace the gaps instead of
                // adding to them.
                style->RemoveAllGaps();
            }
            for (int32_t gap = 0; gap < count; ++gap) {
                step = "Processing segment " + std::to_string(gap);
                const double start = Entry(gaps, static_cast<size_t>(2 * gap));
                const double finish = Entry(gaps, static_cast<size_t>(2 * gap + 1));
                // A gap of no length is skipped, which also drops pairs left at 0, 0.
                if (start == finish) continue;
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                geometry->GetPointFromParameter(start, x1, y1);
                geometry->GetPointFromParameter(finish, x2, y2);
                step = "Adding segment start=" + FormatDouble(start) + " end=" + FormatDouble(finish);
                style->AddGap(x1, y1, x2, y2);
            }
            return true;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, "GappingRoutines::SetGapSegments(" + step + ")"); });
}

void RemoveAllGaps(const std::shared_ptr<IRuzObject>& connector) {
    TrapStep("GappingRoutines::RemoveAllGaps()", [&] {
        if (!connector) return;
        const auto line = LineStringOf(connector);
        // A line without a gapping style has nothing to clear. Where there is one it stays
        // attached, ready for SetGapSegments to use again.
        const auto style = line ? line->GappingStyle() : nullptr;
        if (style) style->RemoveAllGaps();
    });
}

// Points keep their meaning when the line's geometry changes, while parameters belong to one
// geometry. There is no trap here, so failures reach the caller.
std::vector<GapEnds> GetGapEnds(const std::shared_ptr<IRuzObject>& connector) {
    const auto style = RuzRequire(LineStringOf(connector)).GappingStyle();
    std::vector<GapEnds> gaps(static_cast<size_t>(style ? style->GapCount() : 0));
    for (size_t gap = 0; gap < gaps.size(); ++gap) {
        std::shared_ptr<IRuzObject> ignored;
        style->GetGap(static_cast<int32_t>(gap) + 1, gaps[gap].X1, gaps[gap].Y1, gaps[gap].X2, gaps[gap].Y2, ignored);
    }
    return gaps;
}

void KeepGapsLyingOn(const std::shared_ptr<IRuzDocument>& document, const std::shared_ptr<IRuzObject>& connector,
                     const std::vector<GapEnds>& gaps, double splitX, double splitY) {
    if (gaps.empty()) return;
    std::vector<double> kept;
    TrapStep("GappingRoutines::KeepGapsLyingOn()", [&] {
        const auto geometry = RuzRequire(LineStringOf(connector)).GetGeometry();
        // A point off the line comes back from its parameter as the nearest point on it.
        const auto parameterOn = [&](double x, double y, double& parameter) {
            parameter = geometry->GetParameterFromPoint(x, y);
            double px = 0, py = 0;
            geometry->GetPointFromParameter(parameter, px, py);
            // The tolerance grows with the distance from the origin: 1e-9 up to a distance of 1,
            // and 5e-6 at (3000, 4000).
            return std::hypot(px - x, py - y) <= 1e-9 * std::max(1.0, std::hypot(x, y));
        };
        // The split is an end of the half: a gap end beyond it is cut back to it.
        const double split = geometry->GetParameterFromPoint(splitX, splitY);
        for (const GapEnds& gap : gaps) {
            double start = 0, finish = 0;
            const bool startOn = parameterOn(gap.X1, gap.Y1, start), finishOn = parameterOn(gap.X2, gap.Y2, finish);
            // With both ends off this half, the gap is taken to lie elsewhere and is left out.
            if (!startOn && !finishOn) continue;
            if (!startOn) start = split;
            if (!finishOn) finish = split;
            // If the split has parameter 1, a gap from 0.8 to a point off this half is kept as 0.8
            // to 1. One that only touches the half at the split shrinks to 1 to 1 and is dropped.
            if (start != finish) kept.insert(kept.end(), {start, finish});
        }
    });
    // With nothing kept, the half's present gaps are left untouched; passing an empty array on
    // would clear them.
    if (!kept.empty()) SetGapSegments(document, connector, kept);
}

}  // namespace GappingRoutines
