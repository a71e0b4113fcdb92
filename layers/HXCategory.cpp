/*
 * Tallies items locally but forwards visibility, by category name, to the layer services that Init
 * must supply first.
 */
#include "layers/HXCategory.h"

#include "foundation/automation/AutomationObject.h"
#include "layers/CLayerSvcs.h"

namespace {
constexpr const char* kClass = "HXCategory";
}

// Leaves the count untouched, so calling it again does not restart the tally.
void HXCategory::Init(const std::shared_ptr<CLayerSvcs>& layerServices, const std::string& name) {
    layerServices_ = layerServices;
    name_ = name;
}

void HXCategory::AddObject() { ++count_; }

bool HXCategory::Visible() { return RequireObject(layerServices_, kClass).CategoryVisible(name_); }

void HXCategory::SetVisible(bool visible) { RequireObject(layerServices_, kClass).SetCategoryVisible(name_, visible); }
