#include "connectors/GappingRoutines.h"

#include "UserServiceInclude/IRuzGraphics.h"

namespace GappingRoutines {

void RemoveAllGaps(const std::shared_ptr<IRuzObject>& connector) {
    const auto gapped = RuzAs<IRuzConnector>(connector);
    for (int32_t position = gapped->GapCount(); position >= 1; --position) gapped->DeleteGap(position);
}

}  // namespace GappingRoutines
