#pragma once
// The proxy of a connector feature, a connect point (proxy type 4).
// The least form so far: the item's identity and tags (HXItemProxy); its state comes later.

#include "annotations/HXItemProxy.h"

class HXConnectorFeatureProxy : public HXItemProxy {};
