#pragma once
// The proxy of a smart label (proxy type 5).
// The least form so far: the item's identity and tags (HXItemProxy); its state comes later.

#include "annotations/HXItemProxy.h"

class HXLabelProxy : public HXItemProxy {};
