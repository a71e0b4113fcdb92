#pragma once
// Glue: attaching a smart label to its target. InitialiseGlue sets a new label up; ModifyGlue
// brings an existing one to the target and placement a message gives, leaving its targets alone
// when the target is already the first. Called by the label and connector proxies. The label's
// glue members are written in a fixed order, which the engine relies on: change it with care.

#include <memory>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "foundation/automation/Variant.h"

namespace XML_IO {

/// Sets up the label: not floating, the glue kind, the rotation, the reflection, the origin, then
/// (when a target is given) adds the target and attaches to it by target kind and the two target
/// values (Empty or Null count as 0), and finally glued and not frozen. A failure is reported and
/// ends the set-up (False); what was set before it stays.
bool InitialiseGlue(const std::shared_ptr<IRuzObject>& label, const std::shared_ptr<IRuzObject>& target,
                    const Variant& firstValue, const Variant& secondValue, int32_t glueKind, int32_t targetKind,
                    double originX, double originY, double rotation, bool reflected);
/// Sets the rotation, the reflection and the origin; makes the target the label's only target
/// unless it is the first already (no target takes every target away), attaches to it with target
/// kind 3, then glued and not frozen. A failure is reported and ends the change (False); what was
/// set before it stays.
bool ModifyGlue(const std::shared_ptr<IRuzObject>& label, const std::shared_ptr<IRuzObject>& target,
                const Variant& firstValue, const Variant& secondValue, double originX, double originY, double rotation,
                bool reflected);

}  // namespace XML_IO
