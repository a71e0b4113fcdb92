#pragma once
// The proxy of a smart label (proxy type 5).
// The least form so far: the item's identity and tags (HXItemProxy); its state comes later.

#include "annotations/HXItemProxy.h"

class HXLabelProxy : public HXItemProxy {
public:
    /// The item goes to its category layer by the represented object's editability.
    bool CategoryLayerEditable() override { return IsRepresentedObjEditable(); }
    /// A label never asks for an undo mark.
    bool UndoModify() override { return false; }
};
