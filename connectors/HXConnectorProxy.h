#pragma once
// The proxy of a connector (proxy type 3).
// The least form so far: the item's identity and tags (HXItemProxy); its state comes later.

#include "annotations/HXItemProxy.h"

class HXConnectorProxy : public HXItemProxy {};
