#pragma once
// The gaps cut into a connector where it crosses other lines. The engine keeps them in the gapping
// style of the connector's line string, each as its two end points; the server knows each as two
// parameters along the line. A gap array holds the parameters, start and finish of each gap in
// turn (entries 0, 1 the first gap); a connector without gaps is the one entry 0.0. The number of
// gaps an array stands for is half its entries, a half going to the even neighbour.
//
// No routine lets a failure out: each reports it as "GappingRoutines::<routine>(<step>)".

#include <cstdint>
#include <memory>
#include <vector>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/engine/IRuzObject.h"

namespace GappingRoutines {

/// How many gaps the array stands for.
int32_t GapCount(const std::vector<double>& gaps);
/// The connector's gaps as parameters along its line, in the gapping style's order; the one entry
/// 0.0 without any. After a failure the array keeps what was read.
void GetGapSegments(const std::shared_ptr<IRuzObject>& connector, std::vector<double>& gaps);
/// Replaces the connector's gaps by the array's (a pair whose start equals its finish adds none),
/// with the editor's screen updating off meanwhile and given back however it ends; a line string
/// without gapping style gets a managed one made on the document's active sheet. Nothing for
/// nothing; an array without gaps only removes the line's. Gaps added before a failure stay.
void SetGapSegments(const std::shared_ptr<IRuzDocument>& document, const std::shared_ptr<IRuzObject>& connector,
                    const std::vector<double>& gaps);
/// Closes every gap of the connector; nothing for a missing connector, line string or style.
void RemoveAllGaps(const std::shared_ptr<IRuzObject>& connector);

/// A gap by its two end points, which stay where they are when its line is split.
struct GapEnds {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
/// The connector's gaps by their end points, in the gapping style's order; none without a style.
/// Failures pass to the caller.
std::vector<GapEnds> GetGapEnds(const std::shared_ptr<IRuzObject>& connector);
/// Gives a half of a line split at (splitX, splitY) the part of each gap that lies on it: a gap on
/// it whole stays whole, one across the split keeps the part from its end on the half to the split,
/// one on the other half is dropped. Failures are reported as SetGapSegments reports.
void KeepGapsLyingOn(const std::shared_ptr<IRuzDocument>& document, const std::shared_ptr<IRuzObject>& connector,
                     const std::vector<GapEnds>& gaps, double splitX, double splitY);

}  // namespace GappingRoutines
