#pragma once
// The proxy of a connector-feature definition (proxy type 7).
// The least form so far: the item's identity and tags (HXItemProxy); its state comes later.

#include "annotations/HXItemProxy.h"

class HXConnectorFeatDefProxy : public HXItemProxy {};
