#pragma once
// The proxy of a connect-point definition (proxy type 7), a primitive of a symbol that connect
// points are made from: valid with its item set and type 7; it reads nothing, keeps its category
// without moving, has no category of its own to give, and is neither pasted nor deleted on its own.
// Its connection members and its written state come later.

#include "annotations/HXItemProxy.h"

class HXConnectorFeatDefProxy : public HXItemProxy {
public:
    const char* ClassName() const override { return "HXConnectorFeatDefProxy"; }
    bool IsValid() override;
    std::string Category() override { return ""; }
    /// Reads nothing: False.
    bool ReadState(const Variant& persistState, const Variant& context) override {
        return AnnotationItemReadState(persistState, context);
    }
    /// Reports "Not Implemented" and changes nothing.
    void OnPaste() override;
    /// Reports "Not Implemented"; nothing.
    std::shared_ptr<IHXObject> OnDelete() override;

protected:
    const char* KindSetName() const override { return "HXConnFeatureDef"; }
    bool MovesToCategoryLayer() const override { return false; }
    bool RepresentsOnlyWithItemSet() const override { return true; }
};
