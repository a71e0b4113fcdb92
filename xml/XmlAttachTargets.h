#pragma once
// Turning an attach reference back into engine objects and numbers. An annotation's `Attach` data
// names its target primitive several ways at once (position among the target symbol's members,
// member name, attach point), because the target may have been edited since the reference was
// written; GetAttachPrimitive tries them in a fixed order of preference and brings the parameter and
// point onto the primitive it finds. The attach record of the annotation proxies calls it; GetOrigin
// serves whoever needs where an object lies.
//
// Values of a reference may be missing: the caller passes them as Null or Empty. Every procedure
// here runs under its own trap: a failure is reported with the context "XML_IO::" and the
// procedure's name, and the procedure gives its default (nothing, False, 0, or the values it has not
// yet changed).

#include <memory>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "foundation/automation/Variant.h"

namespace XML_IO {

/// The primitive of the target the reference names: by index first, then by part name, then, when
/// `positionAllowed`, by the point. When the parameter given does not lie on the primitive it is
/// found again, from the point when both x and y are given, else from the primitive's reference
/// point; x, y then become the primitive's point at the parameter, so they always lie on it.
/// Nothing, with the parameter and point unchanged, when no way finds a primitive. The report of a
/// failure names the step in the context ("XML_IO::GetAttachPrimitive(<step>)").
std::shared_ptr<IRuzObject> GetAttachPrimitive(const std::shared_ptr<IRuzObject>& target, const Variant& primitiveIndex,
                                               const Variant& partName, Variant& parameter, Variant& x, Variant& y,
                                               bool positionAllowed);
/// A symbol's member at the 1-based index; a connector's line string whatever the index; nothing
/// for a missing index and for any other kind of target.
std::shared_ptr<IRuzObject> GetPrimitiveByIndex(const std::shared_ptr<IRuzObject>& target, const Variant& primitiveIndex);
/// A symbol's member of that name; nothing for a missing or empty name and for any other target.
std::shared_ptr<IRuzObject> GetPrimitiveByPartName(const std::shared_ptr<IRuzObject>& target, const Variant& partName);
/// Given both x and y: a symbol's member nearest the point, x, y then becoming the nearest point on
/// it; for any other target the primitive inside it that the sheet locates at the point.
std::shared_ptr<IRuzObject> GetPrimitiveByPosition(const std::shared_ptr<IRuzObject>& target, Variant& x, Variant& y);
/// True when a parameter is given and lies within the primitive's parameter range.
bool IsParameterInRange(const std::shared_ptr<IRuzObject>& primitive, const Variant& parameter);
/// The parameter of the primitive's point nearest (x, y); 0 for a point.
double GetParameterFromPoint(const std::shared_ptr<IRuzObject>& primitive, double x, double y);
/// The parameter of the primitive's reference point (from the geometry origin service); 0 for a
/// point.
double GetDefaultParameter(const std::shared_ptr<IRuzObject>& primitive);
/// The primitive's point at the parameter: a point's own coordinates whatever the parameter. True.
bool GetPositionFromParameter(const std::shared_ptr<IRuzObject>& primitive, double parameter, double& x, double& y);
/// The object's origin, as the geometry origin service gives it.
void GetOrigin(const std::shared_ptr<IRuzObject>& object, double& x, double& y);

}  // namespace XML_IO
