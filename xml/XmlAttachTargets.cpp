/*
 * Settles an attach reference in two stages: first a primitive, then a parameter and a point that
 * agree with each other on it. GetAttachPrimitive runs both, handing its in/out Variants down to
 * the finders and the parameter procedures. Those carry traps of their own, so an inner failure
 * comes back as a plain default and the sequence goes on to its next way. Reference points and
 * origins come from one geometry origin service, held in function-local statics and shared between
 * calls.
 */
#include "xml/XmlAttachTargets.h"

#include <string>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"
#include "xml/XmlRelatedObjects.h"

namespace XML_IO {

namespace {

// A value of a reference that the caller did not have.
bool IsMissing(const Variant& value) { return value.IsNull() || value.IsEmpty(); }

// The geometry origin service, made on first use and kept while the same outside components are
// installed.
IHXGeometryOrigin& GeometryOrigin() {
    static std::weak_ptr<IHXOutsideComponents> maker;
    static std::shared_ptr<IHXGeometryOrigin> service;
    // The weak pointer remembers which components made the service without keeping them alive.
    // Once they are gone it locks to null, which differs from newly installed ones, so the service
    // is made again.
    if (!service || maker.lock() != Ports().Components) {
        service = ComponentsPort().CreateGeometryOrigin();
        // Recorded after the service is made: if the creation throws, the old pair stays as it was
        // and the next call tries again.
        maker = Ports().Components;
    }
    return RequireObject(service, "XML_IO");
}

// A point has no parameter range to speak of: every point of it is at parameter 0.
bool IsPoint(const std::shared_ptr<IRuzObject>& primitive) { return RuzRequire(primitive).Type() == ruzPoint2d; }

// Has no trap of its own, so a failure is reported under the name of the public procedure that
// called it.
double ParameterAt(const std::shared_ptr<IRuzObject>& primitive, double x, double y) {
    if (IsPoint(primitive)) return 0;
    return RuzRequire(SymbolUtilities::GeometryOf(primitive)).GetParameterFromPoint(x, y);
}

}  // namespace

std::shared_ptr<IRuzObject> GetAttachPrimitive(const std::shared_ptr<IRuzObject>& target, const Variant& primitiveIndex,
                                               const Variant& partName, Variant& parameter, Variant& x, Variant& y,
                                               bool positionAllowed) {
    // The step reached, for the report; the first one's text, which names the index, is put together
    // only for a report.
    constexpr const char* kIndexStep = "Attempting to GetPrimitiveByIndex ";
    // Both variables live outside the trapped lambda because the error handler reads them after
    // that lambda has been left.
    const char* step = "";
    std::string index;
    // Compares pointers, not text, so the index is added just while `step` was assigned from
    // kIndexStep itself. Index 3 gives "Attempting to GetPrimitiveByIndex 3".
    const auto stepText = [&] { return step == kIndexStep ? kIndexStep + index : std::string(step); };
    return TrapWith(
        std::shared_ptr<IRuzObject>(),
        [&]() -> std::shared_ptr<IRuzObject> {
            index = IsMissing(primitiveIndex) ? std::string() : primitiveIndex.ToText();
            step = kIndexStep;
            auto primitive = GetPrimitiveByIndex(target, primitiveIndex);
            // A failed lookup also arrives here as nothing, already reported, so a stale index
            // still falls through to the part name.
            if (!primitive) {
                step = "Missing / invalid primitive index, attempting GetPrimitiveByPartName";
                primitive = GetPrimitiveByPartName(target, partName);
            }
            // Comes last because it may move x and y onto the nearest primitive; the parameter
            // step below then works from the moved point.
            if (!primitive && positionAllowed) {
                step = "Missing / invalid part name, attempting GetPrimitiveByPosition";
                primitive = GetPrimitiveByPosition(target, x, y);
            }
            if (!primitive) return nullptr;
            step = "We found a primitive, check the parameter, IsParameterInRange";
            // A usable parameter outranks the point. With a range of 0 to 10, parameter 4 is kept
            // and x, y are overwritten with the point at 4, while parameter 12 is replaced by one
            // worked out from x, y.
            if (!IsParameterInRange(primitive, parameter)) {
                step = "No parameter supplied or invalid parameter value";
                if (IsMissing(x) || IsMissing(y)) {
                    step = "try GetDefaultParameter";
                    parameter = GetDefaultParameter(primitive);
                } else {
                    step = "We have x,y coordinate, calculate parameter from it, try GetParameterFromPoint";
                    parameter = GetParameterFromPoint(primitive, x.ToDouble(), y.ToDouble());
                }
            }
            // Locals are needed since the procedure fills doubles, not Variants. They are copied
            // back on success alone, so a failure here leaves the caller's x and y and still gives
            // the primitive.
            double onX = 0, onY = 0;
            if (GetPositionFromParameter(primitive, parameter.ToDouble(), onX, onY)) {
                x = onX;
                y = onY;
            }
            return primitive;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, ErrorContext("GetAttachPrimitive", stepText())); });
}

std::shared_ptr<IRuzObject> GetPrimitiveByIndex(const std::shared_ptr<IRuzObject>& target, const Variant& primitiveIndex) {
    return Trap("XML_IO::GetPrimitiveByIndex", std::shared_ptr<IRuzObject>(),
                [&]() -> std::shared_ptr<IRuzObject> {
                    // Tested before the target is touched, so a missing index is an ordinary "not
                    // found" and not a reported failure, even without a target.
                    if (IsMissing(primitiveIndex)) return nullptr;
                    switch (RuzRequire(target).Type()) {
                        case ruzSymbol2d:
                            // Item takes a number here and text in GetPrimitiveByPartName; the
                            // conversion keeps an index that arrives as text from being handed on
                            // as a name.
                            return RuzAs<IRuzSymbol>(target)->DrawingObjects()->Item(primitiveIndex.ToInt32());
                        case ruzConnector2d:
                            return RuzAs<IRuzConnector>(target)->LineString();
                        default:
                            return nullptr;
                    }
                });
}

std::shared_ptr<IRuzObject> GetPrimitiveByPartName(const std::shared_ptr<IRuzObject>& target, const Variant& partName) {
    return Trap("XML_IO::GetPrimitiveByPartName", std::shared_ptr<IRuzObject>(),
                [&]() -> std::shared_ptr<IRuzObject> {
                    if (IsMissing(partName) || partName.ToText().empty()) return nullptr;
                    if (RuzRequire(target).Type() != ruzSymbol2d) return nullptr;
                    return RuzAs<IRuzSymbol>(target)->DrawingObjects()->Item(partName.ToText());
                });
}

std::shared_ptr<IRuzObject> GetPrimitiveByPosition(const std::shared_ptr<IRuzObject>& target, Variant& x, Variant& y) {
    return Trap("XML_IO::GetPrimitiveByPosition", std::shared_ptr<IRuzObject>(),
                [&]() -> std::shared_ptr<IRuzObject> {
                    if (IsMissing(x) || IsMissing(y)) return nullptr;
                    if (RuzRequire(target).Type() != ruzSymbol2d)
                        return HitSearch(target->Application(), target, x.ToDouble(), y.ToDouble());
                    // The pair goes in as the point asked for and comes back as the nearest point
                    // on the primitive, so the caller's Variants are written just when something
                    // was found.
                    double nearX = x.ToDouble(), nearY = y.ToDouble();
                    auto primitive = SymbolUtilities::NearestPrimitiveInSymbol(RuzAs<IRuzSymbol>(target), nearX, nearY);
                    if (primitive) {
                        x = nearX;
                        y = nearY;
                    }
                    return primitive;
                });
}

bool IsParameterInRange(const std::shared_ptr<IRuzObject>& primitive, const Variant& parameter) {
    return Trap("XML_IO::IsParameterInRange", false, [&] {
        if (IsMissing(parameter) || !primitive) return false;
        const auto geometry = SymbolUtilities::GeometryOf(primitive);
        double start = 0, end = 0;
        // The geometry is checked here once, and the plain arrow on the next line relies on that.
        RuzRequire(geometry).GetParameterRange(start, end);
        return geometry->IsParameterInRange(parameter.ToDouble(), start, end);
    });
}

// A failure gives 0 as well, and GetAttachPrimitive then carries on with the point at parameter 0.
double GetParameterFromPoint(const std::shared_ptr<IRuzObject>& primitive, double x, double y) {
    return Trap("XML_IO::GetParameterFromPoint", 0.0, [&] { return ParameterAt(primitive, x, y); });
}

double GetDefaultParameter(const std::shared_ptr<IRuzObject>& primitive) {
    return Trap("XML_IO::GetDefaultParameter", 0.0, [&] {
        double x = 0, y = 0;
        // The service gives coordinates, not a parameter, so they are converted the same way as a
        // point the caller supplied.
        GeometryOrigin().GetReferencePoint(primitive, x, y);
        return ParameterAt(primitive, x, y);
    });
}

bool GetPositionFromParameter(const std::shared_ptr<IRuzObject>& primitive, double parameter, double& x, double& y) {
    return Trap("XML_IO::GetPositionFromParameter", false, [&] {
        // A point answers from its own X and Y without its geometry being asked for, the
        // counterpart of ParameterAt giving 0 for it.
        if (IsPoint(primitive)) {
            const auto point = RuzAs<IRuzPoint>(primitive);
            x = point->X();
            y = point->Y();
            return true;
        }
        RuzRequire(SymbolUtilities::GeometryOf(primitive)).GetPointFromParameter(parameter, x, y);
        return true;
    });
}

// The signature gives no sign of a failure, so the caller should set x and y to usable values
// beforehand.
void GetOrigin(const std::shared_ptr<IRuzObject>& object, double& x, double& y) {
    TrapStep("XML_IO::GetOrigin", [&] { GeometryOrigin().GetOrigin(object, x, y); });
}

}  // namespace XML_IO
