#pragma once
// The part every primitive of the in-memory engine shares: it holds one curve value of its kind,
// in sheet coordinates, hands out copies of it as geometries and takes geometries of its own kind
// back. The kinds themselves (EngineLinearPrimitives.h, EngineConics.h) add the getters and
// setters of their shape; every change of the curve goes through Reshape, so that what hangs on
// the object follows it.

#include <memory>
#include <variant>

#include "platform/engine/EngineGeometry.h"
#include "platform/engine/EngineGraphic.h"

template <class Curve>
class EngineCurveObject : public EngineGraphic, public virtual IRuzPrimitive {
public:
    using EngineGraphic::EngineGraphic;

    std::shared_ptr<IRuzGeometry> GetGeometry() override {
        Enter("GetGeometry");
        return MakeGeometry(Counter(), GeometryTypeOf(Kind()), curve_);
    }
    void SetGeometry(const std::shared_ptr<IRuzGeometry>& geometry) override {
        Enter("SetGeometry");
        const Curve2d& given = GeometryCurve(geometry, GeometryTypeOf(Kind()));
        Reshape([&] { curve_ = std::get<Curve>(given); });
    }

    void SetCurve(const Curve2d& curve) override {
        if (!std::holds_alternative<Curve>(curve)) EngineGraphic::SetCurve(curve);
        Reshape([&] { curve_ = std::get<Curve>(curve); });
    }
    double DistanceTo(Point2 point) const override { return ::DistanceTo(curve_, point); }
    /// The curve (not counted).
    const Curve& Shape() const { return curve_; }
    void TakeShapeOf(EngineGraphic& original) override {
        EngineGraphic::TakeShapeOf(original);
        if (const auto* same = InterfaceCast<const EngineCurveObject>(&original)) curve_ = same->curve_;
    }

protected:
    Box2 ShapeBounds() const override { return curve_.Bounds(); }
    void MoveShape(const Transform2d& change) override { curve_ = curve_.Transformed(change); }
    /// Changes the curve; what hangs on the object keeps its attach point at its parameter.
    template <class Change>
    void Reshape(const Change& change) {
        if (!HasFollowers()) return change();
        const Curve before = curve_;
        change();
        FollowReshape(before, curve_);
    }
    /// A plain property set of the curve, as Write is for other fields.
    template <class T>
    void WriteShape(std::string_view member, T& field, const T& value) {
        Enter(member);
        Reshape([&] { field = value; });
    }

    Curve curve_;
};
