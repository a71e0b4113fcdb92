#include "platform/engine/EngineSymbol.h"

EngineSymbol::EngineSymbol(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application,
                           int32_t type)
    : EngineContainer(calls, std::move(application), type),
      parameters_(std::make_shared<EngineSymbolParameters>(calls)) {}

std::string EngineSymbol::SourceDoc() { return Read("SourceDoc", sourceDoc_); }

std::shared_ptr<IRuzSymbolParameters> EngineSymbol::Parameters() {
    Enter("Parameters");
    return parameters_;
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

void EngineSymbol::Load(const SymbolDefinition& definition, const std::string& path, Point2 at) {
    sourceDoc_ = path;
    for (const auto& [name, value] : definition.Parameters) parameters_->Declare(name, value);
    const Transform2d toOrigin = Transform2d::Translation(-definition.Origin.X, -definition.Origin.Y);
    for (const auto& member : definition.Members) {
        auto object = std::static_pointer_cast<EngineGraphic>(Add(member.Type, member.Name));
        object->SetCurve(Transformed(member.Curve, toOrigin));
    }
    if (!definition.Range.Empty) {
        declaredRange_.Include(toOrigin.Apply({definition.Range.XMin, definition.Range.YMin}));
        declaredRange_.Include(toOrigin.Apply({definition.Range.XMax, definition.Range.YMax}));
    }
    MoveBy(Transform2d::Translation(at.X, at.Y));
}

Box2 EngineSymbol::ShapeBounds() const {
    Box2 box;
    if (declaredRange_.Empty) return box;
    const Box2& r = declaredRange_;
    for (Point2 corner : {Point2{r.XMin, r.YMin}, Point2{r.XMax, r.YMin}, Point2{r.XMax, r.YMax}, Point2{r.XMin, r.YMax}})
        box.Include(Placement().Apply(corner));
    return box;
}
