#pragma once
// Gaps cut into a connector as the editor's gapping cuts them: kept by its line string's gapping
// style, each as its two end points at positions along the line. Not counted as engine calls.

#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineLinearPrimitives.h"

/// Cuts a gap between each pair of positions along the connector's line (0 its start, 1 its first
/// vertex after it, ...), giving the line string a gapping style first when it has none.
inline void CutGaps(EngineConnector& connector, const std::vector<std::pair<double, double>>& gaps) {
    auto& line = *std::dynamic_pointer_cast<EngineLineString>(connector.LineString());
    for (const auto& [start, finish] : gaps) line.CutGap(start, finish);
}

/// The number of gaps the connector's line string carries.
inline int32_t GapsOf(IRuzConnector& connector) {
    const auto& gapping = std::dynamic_pointer_cast<EngineLineString>(connector.LineString())->Gapping();
    return gapping ? gapping->GapCount() : 0;
}
