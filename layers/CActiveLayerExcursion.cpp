/*
 * Holds one layer between Start and Finish, and the destructor runs Finish for whatever is still
 * held.
 */
#include "layers/CActiveLayerExcursion.h"

#include <utility>

#include "foundation/automation/ErrorTrap.h"

CActiveLayerExcursion::~CActiveLayerExcursion() {
    TryOr(false, [&] {
        Finish();
        return true;
    });
}

void CActiveLayerExcursion::Start(const std::shared_ptr<IRuzLayer>& layer) { layer_ = layer; }

void CActiveLayerExcursion::Finish() {
    // The member is emptied before Activate is called, so if that throws, the destructor does not
    // try the same layer again.
    if (const auto layer = std::exchange(layer_, nullptr)) layer->Activate();
}
