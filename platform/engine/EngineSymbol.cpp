/*
 * Builds a symbol from a definition and answers its origin, angle and bounds from its placement.
 * Load lays the members out around the definition's origin and then moves the whole; SetOrigin and
 * SetAngle likewise work out the difference to the wanted value and hand it to MoveBy. The
 * declared range stays in the symbol's own coordinates and is mapped through the placement when
 * ShapeBounds is asked.
 */
#include "platform/engine/EngineSymbol.h"

#include <cmath>

#include "platform/engine/EngineFile.h"
#include "platform/engine/EngineTextBox.h"

EngineSymbol::EngineSymbol(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application,
                           int32_t type)
    : EngineContainer(std::move(calls), std::move(application), type) {}

std::string EngineSymbol::SourceDoc() { return Read("SourceDoc", sourceDoc_); }

std::shared_ptr<IRuzSymbolParameters> EngineSymbol::Parameters() {
    Enter("Parameters");
    ParameterList();
    return parameters_;
}

// Made when first asked for or declared: most symbols have no parameters and are never asked.
EngineSymbolParameters& EngineSymbol::ParameterList() {
    if (!parameters_) parameters_ = std::make_shared<EngineSymbolParameters>(Counter());
    return *parameters_;
}

void EngineSymbol::GetOrigin(double& x, double& y) {
    Enter("GetOrigin");
    PutPoint(Placement().Shift(), x, y);
}

void EngineSymbol::SetOrigin(double x, double y) {
    Enter("SetOrigin");
    const Point2 origin = Placement().Shift();
    MoveBy(Transform2d::Translation(x - origin.X, y - origin.Y));
}

double EngineSymbol::Angle() {
    Enter("Angle");
    // Maps the direction (1, 0) without the shift, and its length does not matter: an axis of (0,
    // 2) gives half pi. The result is in radians, between -pi and pi.
    const Point2 axis = Placement().ApplyToVector({1, 0});
    return std::atan2(axis.Y, axis.X);
}

// Moves with the editor's announcement, as Transform does.
void EngineSymbol::SetAngle(double angle) {
    Enter("SetAngle");
    const Point2 axis = Placement().ApplyToVector({1, 0});
    // Turns by the difference about the symbol's origin, which therefore stays put: going from 0.5
    // to 2.0 turns by 1.5.
    MoveBy(Transform2d::Rotation(angle - std::atan2(axis.Y, axis.X), Placement().Shift()));
    AnnounceModified(false);
}

std::shared_ptr<IRuzSymbol> EngineSymbol::Duplicate() {
    Enter("Duplicate");
    const auto holder = ParentObject();
    if (!holder) ThrowEngineArgumentError("The symbol lies in no holder");
    return InterfaceCast<IRuzSymbol>(EngineFile::Copy(*this, *holder));
}

std::string EngineSymbol::LinearStyleName() { return Read("LinearStyleName", drawingStyle_.Name); }
void EngineSymbol::SetLinearStyleName(const std::string& name) { Write("LinearStyleName", drawingStyle_.Name, name); }
int32_t EngineSymbol::LinearColor() { return Read("LinearColor", drawingStyle_.Color); }
void EngineSymbol::SetLinearColor(int32_t color) { Write("LinearColor", drawingStyle_.Color, color); }
double EngineSymbol::LinearWidth() { return Read("LinearWidth", drawingStyle_.Width); }
void EngineSymbol::SetLinearWidth(double width) { Write("LinearWidth", drawingStyle_.Width, width); }
std::string EngineSymbol::LinearPattern() { return Read("LinearPattern", drawingStyle_.Pattern); }
void EngineSymbol::SetLinearPattern(const std::string& pattern) { Write("LinearPattern", drawingStyle_.Pattern, pattern); }

void EngineSymbol::TakeShapeOf(EngineGraphic& original) {
    EngineGraphic::TakeShapeOf(original);
    const auto* same = InterfaceCast<const EngineSymbol>(&original);
    if (!same) return;
    sourceDoc_ = same->sourceDoc_;
    drawingStyle_ = same->drawingStyle_;
    declaredRange_ = same->declaredRange_;
    if (!same->parameters_) return;
    // Each parameter is declared anew instead of sharing the list, so a later change in one symbol
    // does not show in the other.
    for (const auto& parameter : same->parameters_->Items())
        ParameterList().Declare(parameter.Value->NameText(), parameter.Value->ValueOf());
}

void EngineSymbol::Load(const SymbolDefinition& definition, const std::string& path, Point2 at) {
    sourceDoc_ = path;
    for (const auto& [name, value] : definition.Parameters) ParameterList().Declare(name, value);
    const Transform2d toOrigin = Transform2d::Translation(-definition.Origin.X, -definition.Origin.Y);
    ReserveChildren(definition.Members.size());
    for (const auto& member : definition.Members) {
        // The cast is unchecked, so a member's type must be one for which Add makes an
        // EngineGraphic.
        auto object = std::static_pointer_cast<EngineGraphic>(Add(member.Type, member.Name));
        const Curve2d curve = Transformed(member.Curve, toOrigin);
        if (auto box = InterfaceCast<EngineTextBox>(object)) {
            // A text box is placed by a point, and std::get throws if the member's curve is not a
            // PointCurve.
            box->PlaceAt(std::get<PointCurve>(curve).At);
            box->PutText(member.Text);
        } else {
            object->SetCurve(curve);
        }
        for (const auto& set : member.Sets) {
            auto own = object->PutAttributeSet(set.Name);
            for (const auto& attribute : set.Attributes) own->PutAttribute(attribute.Name, attribute.Type, attribute.Value);
        }
    }
    if (!definition.Range.Empty) {
        // Only toOrigin is applied, since ShapeBounds adds the placement later; including the
        // target point here would count it twice.
        declaredRange_.Include(toOrigin.Apply({definition.Range.XMin, definition.Range.YMin}));
        declaredRange_.Include(toOrigin.Apply({definition.Range.XMax, definition.Range.YMax}));
    }
    // Done last, once the members are in place. With a definition origin of (10, 5) and a target
    // of (100, 50), a member point at (12, 5) is first set at (2, 0) and ends at (102, 50).
    MoveBy(Transform2d::Translation(at.X, at.Y));
}

Box2 EngineSymbol::ShapeBounds() const {
    Box2 box;
    if (declaredRange_.Empty) return box;
    const Box2& r = declaredRange_;
    // Once the symbol is turned, two opposite corners no longer span the box. For a range from (0,
    // 0) to (4, 2) turned by 45 degrees, they reach X 0 and about 1.41, while the corner (4, 0)
    // lands at about 2.83.
    for (Point2 corner : {Point2{r.XMin, r.YMin}, Point2{r.XMax, r.YMin}, Point2{r.XMax, r.YMax}, Point2{r.XMin, r.YMax}})
        box.Include(Placement().Apply(corner));
    return box;
}
