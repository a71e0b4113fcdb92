#pragma once
// The gaps cut into a connector where it crosses others. The least form so far: a pasted connector
// comes without the crossings it was gapped for, so it loses all of them.

#include <memory>

#include "UserServiceInclude/IRuzObject.h"

namespace GappingRoutines {

/// Closes every gap of the connector (an engine connector). Failures pass to the caller.
void RemoveAllGaps(const std::shared_ptr<IRuzObject>& connector);

}  // namespace GappingRoutines
