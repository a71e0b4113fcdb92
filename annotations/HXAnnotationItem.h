#pragma once
// The proxy of a generic annotation item: a symbol (proxy type 1) or an arrow (9).
// The least form so far: the item's identity and tags (HXItemProxy); its state comes later.

#include "annotations/HXItemProxy.h"

class HXAnnotationItem : public HXItemProxy {
public:
    /// The item goes to its category layer by the represented object's editability.
    bool CategoryLayerEditable() override { return IsRepresentedObjEditable(); }
};
