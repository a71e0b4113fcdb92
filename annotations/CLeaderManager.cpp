#include "annotations/CLeaderManager.h"

#include "platform/automation/ErrorTrap.h"

namespace {
constexpr const char* kSetLayerContext = "CLeaderManager::SetLayer";
}  // namespace

void CLeaderManager::Initialise(const std::shared_ptr<IRuzSmartLabel>& label) { label_ = label; }

void CLeaderManager::SetLayer(const std::shared_ptr<IRuzLayer>& layer) {
    std::string name;
    int32_t count = 0;
    if (!TrapStep(kSetLayerContext, [&] {
            name = RuzRequire(layer).Name();
            count = RuzRequire(label_).LeaderCount();
        }))
        return;
    for (int32_t position = 1; position <= count; ++position)
        TrapStep(kSetLayerContext, [&] { label_->Leader(position)->SetLayer(name); });
}
