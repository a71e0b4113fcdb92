#pragma once
// Transforms in the XML state format: reading a `Transform` element (reflection, rotation, scale and
// shift, all required) into an engine transform, moving an engine object to a wanted transform, and
// turning a child's transform between its absolute form and the form relative to its parent, in
// which the writers store it. Called by the readers of engine objects, the operation handlers and
// the proxies. Transforms are the engine's; products follow IRuzGeometry.h (A x B applies A first).

#include <memory>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzApplication.h"

namespace XML_IO {

/// Reads the five attributes of a `Transform` element: reflected only for "IsReflected" = "True"
/// exactly. Fails, leaving the outputs read so far, when any attribute is missing (94) or a number
/// cannot be read.
void ReadTransformProperties(pugi::xml_node transform, bool& reflected, double& rotation, double& scale, double& shiftX,
                             double& shiftY);
/// A new engine transform from a `Transform` element, made with the geometry services of the
/// module's application object. Fails as ReadTransformProperties does, and with 91 when there is no
/// application object or engine.
std::shared_ptr<IRuzTransform> ReadTransform(pugi::xml_node transform);
/// Moves the object so that its transform becomes `wanted`; leaves it alone when it is there
/// already. A failure is reported; the object then keeps its transform.
void ChangeTransformEx(const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IRuzTransform>& wanted);
/// parent x relative: where a child stored relative to its parent lies. Nothing, with a report, on
/// failure.
std::shared_ptr<IRuzTransform> AbsoluteTransform(const std::shared_ptr<IRuzTransform>& relative,
                                                 const std::shared_ptr<IRuzTransform>& parent);
/// inverse(parent) x absolute, undoing AbsoluteTransform. Nothing, with a report, on failure (a
/// parent without an inverse included).
std::shared_ptr<IRuzTransform> RelativeTransform(const std::shared_ptr<IRuzTransform>& absolute,
                                                 const std::shared_ptr<IRuzTransform>& parent);

}  // namespace XML_IO
