/*
 * Reads and reshapes one elliptical-arc value on behalf of four kinds of object. A member that
 * depends on the kind first passes a guard (open, round or elliptic), and only then does a setter
 * change curve_, inside the function it hands to Reshape. Reading the axis, ratio, angles and ends
 * needs no guard, so these work for every kind, while Radius is refused on an elliptic kind even
 * for reading.
 */
#include "platform/engine/EngineConics.h"

void EngineConic::RequireOpen() const {
    if (IsClosed()) ThrowRuzMemberNotFound();
}

void EngineConic::RequireRound() const {
    if (!IsRound()) ThrowRuzMemberNotFound();
}

void EngineConic::RequireElliptic() const {
    if (IsRound()) ThrowRuzMemberNotFound();
}

void EngineConic::GetCenterPoint(double& x, double& y) {
    Enter("GetCenterPoint");
    PutPoint(curve_.Centre, x, y);
}

void EngineConic::SetCenterPoint(double x, double y) {
    Enter("SetCenterPoint");
    Reshape([&] { curve_.Centre = {x, y}; });
}

double EngineConic::Radius() {
    Enter("Radius");
    RequireRound();
    return curve_.MajorRadius();
}

void EngineConic::SetRadius(double radius) {
    Enter("Radius");
    RequireRound();
    const double old = curve_.MajorRadius();
    // Scaling keeps the direction of the axis: going from radius 5 to 10 takes an axis of (3, 4)
    // to (6, 8). A zero radius leaves no direction to keep, so the new axis runs along x.
    Reshape([&] { curve_.MajorAxis = old > 0 ? curve_.MajorAxis * (radius / old) : Point2{radius, 0}; });
}

void EngineConic::GetMajorAxis(double& x, double& y) {
    Enter("GetMajorAxis");
    PutPoint(curve_.MajorAxis, x, y);
}

void EngineConic::SetMajorAxis(double x, double y) {
    Enter("SetMajorAxis");
    RequireElliptic();
    Reshape([&] { curve_.MajorAxis = {x, y}; });
}

double EngineConic::MajorRadius() {
    Enter("MajorRadius");
    return curve_.MajorRadius();
}

double EngineConic::MinorRadius() {
    Enter("MinorRadius");
    return curve_.MinorRadius();
}

double EngineConic::MinorMajorRatio() { return Read("MinorMajorRatio", curve_.Ratio); }

void EngineConic::SetMinorMajorRatio(double ratio) {
    Enter("MinorMajorRatio");
    RequireElliptic();
    Reshape([&] { curve_.Ratio = ratio; });
}

int32_t EngineConic::Orientation() { return Read("Orientation", curve_.Orientation); }

void EngineConic::SetOrientation(int32_t orientation) {
    Enter("Orientation");
    Reshape([&] { curve_ = curve_.WithOrientation(orientation); });
}

double EngineConic::StartAngle() { return Read("StartAngle", curve_.StartAngle); }

void EngineConic::SetStartAngle(double angle) {
    Enter("StartAngle");
    RequireOpen();
    Reshape([&] { curve_.StartAngle = angle; });
}

double EngineConic::SweepAngle() { return Read("SweepAngle", curve_.SweepAngle); }

void EngineConic::SetSweepAngle(double angle) {
    Enter("SweepAngle");
    RequireOpen();
    // Written as a negated range so that NaN, which fails both comparisons, is refused along with
    // zero and negative sweeps; exactly one full turn is accepted.
    if (!(angle > 0 && angle <= ConicCurve::kFullTurn)) ThrowEngineArgumentError("A sweep lies within one turn");
    Reshape([&] { curve_.SweepAngle = angle; });
}

void EngineConic::GetStartPoint(double& x, double& y) {
    Enter("GetStartPoint");
    PutPoint(curve_.StartPoint(), x, y);
}

void EngineConic::SetStartPoint(double x, double y) {
    Enter("SetStartPoint");
    RequireOpen();
    Reshape([&] { curve_ = curve_.WithStartAt({x, y}); });
}

void EngineConic::GetEndPoint(double& x, double& y) {
    Enter("GetEndPoint");
    PutPoint(curve_.EndPoint(), x, y);
}

void EngineConic::SetEndPoint(double x, double y) {
    Enter("SetEndPoint");
    RequireOpen();
    Reshape([&] { curve_ = curve_.WithEndAt({x, y}); });
}
