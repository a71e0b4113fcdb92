#pragma once
// A text box of the in-memory engine: a frame (its reference point is the corner the width and
// height are measured from, with a z), the text, and every setting of frame, fill, shadow,
// justification and margins, kept as given. It owns one text format. A text box has no line style:
// LinearStyle fails as a member it lacks.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzTextBox.h"
#include "platform/engine/EngineGraphic.h"
#include "platform/engine/EngineTextFormat.h"

class EngineTextBox : public EngineGraphic, public IRuzTextBox {
public:
    EngineTextBox(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application, int32_t type);

    std::string Text() override;
    void SetText(const std::string& text) override;
    std::shared_ptr<IRuzTextFormat> TextFormat() override;
    void GetOrigin(double& x, double& y, double& z) override;
    void SetOrigin(double x, double y, double z) override;

    double Height() override;
    void SetHeight(double height) override;
    double Width() override;
    void SetWidth(double width) override;
    double Angle() override;
    void SetAngle(double angle) override;
    int16_t WidthLock() override;
    void SetWidthLock(int16_t lock) override;
    int16_t HeightLock() override;
    void SetHeightLock(int16_t lock) override;
    int32_t Flow() override;
    void SetFlow(int32_t flow) override;
    int32_t Orientation() override;
    void SetOrientation(int32_t orientation) override;
    int32_t Units() override;
    void SetUnits(int32_t units) override;
    int32_t Alignment() override;
    void SetAlignment(int32_t alignment) override;
    int16_t HorizontalJustification() override;
    void SetHorizontalJustification(int16_t justification) override;
    int16_t VerticalJustification() override;
    void SetVerticalJustification(int16_t justification) override;

    double LeftMargin() override;
    void SetLeftMargin(double margin) override;
    double RightMargin() override;
    void SetRightMargin(double margin) override;
    double TopMargin() override;
    void SetTopMargin(double margin) override;
    double BottomMargin() override;
    void SetBottomMargin(double margin) override;

    bool Border() override;
    void SetBorder(bool shown) override;
    int32_t BorderKind() override;
    void SetBorderKind(int32_t kind) override;
    std::string BorderLineStyle() override;
    void SetBorderLineStyle(const std::string& name) override;
    double BorderWidth() override;
    void SetBorderWidth(double width) override;
    int32_t BorderColor() override;
    void SetBorderColor(int32_t color) override;
    bool Filled() override;
    void SetFilled(bool filled) override;
    int32_t FillColor() override;
    void SetFillColor(int32_t color) override;
    bool Shadow() override;
    void SetShadow(bool shown) override;
    double ShadowValue() override;
    void SetShadowValue(double value) override;

    /// Puts the reference point at `origin` (not counted).
    void PlaceAt(Point2 origin) { state_.Frame.Anchor = origin; }
    /// Gives the text box its text (not counted).
    void PutText(const std::string& text) { state_.Text = text; }
    /// The text format, for tests to read what it was given (not counted).
    EngineTextFormat& Format();
    void TakeShapeOf(EngineGraphic& original) override;

protected:
    Box2 ShapeBounds() const override { return state_.Frame.Bounds(); }
    void MoveShape(const Transform2d& change) override { state_.Frame = state_.Frame.Transformed(change); }
    bool HasLinearStyle() const override { return false; }

private:
    /// Everything a copy of the text box takes over.
    struct State {
        RectangleCurve Frame;
        double Z = 0;
        std::string Text;
        int16_t WidthLock = 0;
        int16_t HeightLock = 0;
        int32_t Flow = 0;
        int32_t Orientation = 0;
        int32_t Units = 0;
        int32_t Alignment = 0;
        int16_t HorizontalJustification = 0;
        int16_t VerticalJustification = 0;
        double LeftMargin = 0;
        double RightMargin = 0;
        double TopMargin = 0;
        double BottomMargin = 0;
        bool Border = false;
        int32_t BorderKind = 0;
        std::string BorderLineStyle;
        double BorderWidth = 0;
        int32_t BorderColor = 0;
        bool Filled = false;
        int32_t FillColor = 0;
        bool Shadow = false;
        double ShadowValue = 0;
    };

    State state_;
    std::shared_ptr<EngineTextFormat> format_;
};
