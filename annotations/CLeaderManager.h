#pragma once
// The leader lines of one engine smart label. This is the part the layer services use: putting
// every leader on a layer, so that a label's leaders move with it to its category layer. The
// creation, enumeration and removal of leaders come with the label proxy.

#include <memory>

#include "UserServiceInclude/IRuzApplication.h"

class CLeaderManager {
public:
    /// Remembers the label whose leaders are managed.
    void Initialise(const std::shared_ptr<IRuzSmartLabel>& label);
    /// Puts every leader line of the label, in order, on the layer (by its name). A leader that
    /// fails is reported under "CLeaderManager::SetLayer" and the walk goes on with the next.
    void SetLayer(const std::shared_ptr<IRuzLayer>& layer);

private:
    std::shared_ptr<IRuzSmartLabel> label_;
};
