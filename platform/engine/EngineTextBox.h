#pragma once
// A text box of the in-memory engine: a frame (its reference point is the corner the width and
// height are measured from, with a z), the text, and every setting of frame, fill, shadow,
// justification and margins, kept as given. It owns one text format. A text box has no line style:
// LinearStyle fails as a member it lacks.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/IRuzTextBox.h"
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
    void PlaceAt(Point2 origin) { frame_.Anchor = origin; }
    /// The text format, for tests to read what it was given (not counted).
    EngineTextFormat& Format() { return *format_; }

protected:
    Box2 ShapeBounds() const override { return frame_.Bounds(); }
    void MoveShape(const Transform2d& change) override { frame_ = frame_.Transformed(change); }
    bool HasLinearStyle() const override { return false; }

private:
    RectangleCurve frame_;
    double z_ = 0;
    std::string text_;
    std::shared_ptr<EngineTextFormat> format_;
    int16_t widthLock_ = 0;
    int16_t heightLock_ = 0;
    int32_t flow_ = 0;
    int32_t orientation_ = 0;
    int32_t units_ = 0;
    int32_t alignment_ = 0;
    int16_t horizontalJustification_ = 0;
    int16_t verticalJustification_ = 0;
    double leftMargin_ = 0;
    double rightMargin_ = 0;
    double topMargin_ = 0;
    double bottomMargin_ = 0;
    bool border_ = false;
    int32_t borderKind_ = 0;
    std::string borderLineStyle_;
    double borderWidth_ = 0;
    int32_t borderColor_ = 0;
    bool filled_ = false;
    int32_t fillColor_ = 0;
    bool shadow_ = false;
    double shadowValue_ = 0;
};
