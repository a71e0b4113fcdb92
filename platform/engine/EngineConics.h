#pragma once
// Arcs, circles, ellipses and elliptical arcs of the in-memory engine: one elliptical-arc value
// (ConicCurve2d.h) behind the conic interface, with the kind deciding which setters it has. A
// circle or ellipse is closed (no setters of angles or ends); an arc or circle is round (a radius,
// no setters of axis or ratio). A setter a kind lacks fails as a late-bound call would (438).

#include "platform/engine/EnginePrimitive.h"

class EngineConic : public EngineCurveObject<ConicCurve>, public virtual IRuzConic {
public:
    using EngineCurveObject::EngineCurveObject;

    void GetCenterPoint(double& x, double& y) override;
    void SetCenterPoint(double x, double y) override;
    double Radius() override;
    void SetRadius(double radius) override;
    void GetMajorAxis(double& x, double& y) override;
    void SetMajorAxis(double x, double y) override;
    double MajorRadius() override;
    double MinorRadius() override;
    double MinorMajorRatio() override;
    void SetMinorMajorRatio(double ratio) override;
    int32_t Orientation() override;
    void SetOrientation(int32_t orientation) override;
    double StartAngle() override;
    void SetStartAngle(double angle) override;
    double SweepAngle() override;
    void SetSweepAngle(double angle) override;
    void GetStartPoint(double& x, double& y) override;
    void SetStartPoint(double x, double y) override;
    void GetEndPoint(double& x, double& y) override;
    void SetEndPoint(double x, double y) override;

private:
    bool IsClosed() const { return Kind() == ruzCircle2d || Kind() == ruzEllipse2d; }
    bool IsRound() const { return Kind() == ruzArc2d || Kind() == ruzCircle2d; }
    void RequireOpen() const;
    void RequireRound() const;
    void RequireElliptic() const;
};

class EngineArc : public EngineConic, public IRuzArc {
public:
    using EngineConic::EngineConic;
};

class EngineCircle : public EngineConic, public IRuzCircle {
public:
    using EngineConic::EngineConic;
};

class EngineEllipse : public EngineConic, public IRuzEllipse {
public:
    using EngineConic::EngineConic;
};

class EngineEllipticalArc : public EngineConic, public IRuzEllipticalArc {
public:
    using EngineConic::EngineConic;
};
