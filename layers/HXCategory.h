#pragma once
// One category of a sheet as the host sees it (IHXCategory), made by CLayerSvcs::Categories while it
// counts the sheet's items. It keeps the layer services it was found with alive; visibility is not
// kept here but read from the sheet's hidden layer group on every call.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXCategory.h"

class CLayerSvcs;

class HXCategory : public IHXCategory {
public:
    /// Keeps the layer services of the sheet and the category's name.
    void Init(const std::shared_ptr<CLayerSvcs>& layerServices, const std::string& name);
    /// Counts one more item.
    void AddObject();
    const std::string& CategoryName() const { return name_; }

    // IHXCategory
    std::string Name() override { return name_; }
    int32_t Count() override { return count_; }
    bool Visible() override;
    void SetVisible(bool visible) override;

private:
    std::shared_ptr<CLayerSvcs> layerServices_;
    std::string name_;
    int32_t count_ = 0;  // no item counted yet
};
