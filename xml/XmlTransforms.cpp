/*
 * Turns stored placement values into engine transforms, and applies or converts such transforms.
 * Reading has no trap of its own, so a failure there reaches the caller, while moving an object
 * and converting between absolute and relative form each run inside a trap. The two conversions
 * undo each other only when given the same parent.
 */
#include "xml/XmlTransforms.h"

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"
#include "xml/XmlReaders.h"

namespace XML_IO {

void ReadTransformProperties(pugi::xml_node transform, bool& reflected, double& rotation, double& scale, double& shiftX,
                             double& shiftY) {
    reflected = RequiredAttribute(transform, XML_DTD.sIsReflected) == XML_DTD.sTrue;
    rotation = RequiredDouble(transform, XML_DTD.sRotationAngle);
    scale = RequiredDouble(transform, XML_DTD.sScaleFactor);
    shiftX = RequiredDouble(transform, XML_DTD.sShiftX);
    shiftY = RequiredDouble(transform, XML_DTD.sShiftY);
}

std::shared_ptr<IRuzTransform> ReadTransform(pugi::xml_node transform) {
    bool reflected = false;
    double rotation = 0, scale = 0, shiftX = 0, shiftY = 0;
    // Runs before the engine lookup, so a malformed element fails first.
    ReadTransformProperties(transform, reflected, rotation, scale, shiftX, shiftY);
    auto engine = RequireObject(Application(), "XML_IO").RUZApplication();
    return SymbolUtilities::ConstructXForm(RuzRequire(engine).GeometryServices(), reflected, rotation, scale, shiftX,
                                           shiftY);
}

void ChangeTransformEx(const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IRuzTransform>& wanted) {
    TrapStep("XML_IO::ChangeTransformEx", [&] {
        auto graphic = RuzAs<IRuzGraphic>(object);
        auto current = graphic->GetTransform();
        // Leaves only the lambda; RuzRequire has checked `wanted` before the next line
        // dereferences it.
        if (RuzRequire(wanted).IsEqual(current)) return;
        // Transform takes a change, not a final position: with pure shifts, current 10 and wanted
        // 25 give 15.
        graphic->Transform(wanted->Product(current->Inverse()));
    });
}

std::shared_ptr<IRuzTransform> AbsoluteTransform(const std::shared_ptr<IRuzTransform>& relative,
                                                 const std::shared_ptr<IRuzTransform>& parent) {
    // The empty pointer is the fallback result, so callers must test for it.
    return Trap("XML_IO::AbsoluteTransform", std::shared_ptr<IRuzTransform>(),
                [&] { return RuzRequire(parent).Product(relative); });
}

std::shared_ptr<IRuzTransform> RelativeTransform(const std::shared_ptr<IRuzTransform>& absolute,
                                                 const std::shared_ptr<IRuzTransform>& parent) {
    // The inverse stays on the left to cancel the parent: shifts of 25 absolute and 10 parent give
    // 15.
    return Trap("XML_IO::RelativeTransform", std::shared_ptr<IRuzTransform>(),
                [&] { return RuzRequire(parent).Inverse()->Product(absolute); });
}

}  // namespace XML_IO
