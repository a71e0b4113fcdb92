#pragma once
// Puts a sheet's active layer back after an operation that switches it: Start remembers the layer,
// Finish (or the guard's end, however the operation ends) makes it active again once.
//
//   CActiveLayerExcursion excursion;
//   excursion.Start(layers->ActiveLayer());
//   ...                                      // the remembered layer is active again afterwards

#include <memory>

#include "UserServiceInclude/engine/IRuzApplication.h"

class CActiveLayerExcursion {
public:
    CActiveLayerExcursion() = default;
    CActiveLayerExcursion(const CActiveLayerExcursion&) = delete;
    CActiveLayerExcursion& operator=(const CActiveLayerExcursion&) = delete;
    /// Finish; a failure to activate is swallowed, as nothing can be reported from here.
    ~CActiveLayerExcursion();

    /// Remembers the layer; one remembered before is dropped without being activated.
    void Start(const std::shared_ptr<IRuzLayer>& layer);
    /// Activates the remembered layer once and forgets it; nothing when none is remembered.
    /// Engine failures pass to the caller.
    void Finish();

private:
    std::shared_ptr<IRuzLayer> layer_;
};
