#pragma once
// The proxy of an equipment item (proxy type 2), a hold cloud (8), a sheet connector (10) and the
// twelfth kind (11).
// The least form so far: the item's identity and tags (HXItemProxy); its state comes later.

#include "annotations/HXItemProxy.h"

class HXEquipmentItemProxy : public HXItemProxy {};
