#pragma once
// What the host checks of every drawn item of the server: its proxy, made by the library's factory,
// keeps the contract the road relies on.

#include <memory>

#include "UserServiceInclude/library/IHXAnnotationItem.h"

/// Whether the item's proxy is valid, knows its server reference, and writes itself as one
/// "AnnotationElement" naming it by that reference alone, with its category when it has one.
bool KeepsItemContract(const std::shared_ptr<IHXAnnotationItem>& item);
