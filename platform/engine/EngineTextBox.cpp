#include "platform/engine/EngineTextBox.h"

EngineTextBox::EngineTextBox(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application,
                             int32_t type)
    : EngineGraphic(calls, std::move(application), type), format_(std::make_shared<EngineTextFormat>(calls)) {}

std::string EngineTextBox::Text() { return Read("TextBox.Text", text_); }
void EngineTextBox::SetText(const std::string& text) { Write("TextBox.Text", text_, text); }

std::shared_ptr<IRuzTextFormat> EngineTextBox::TextFormat() {
    Enter("TextBox.TextFormat");
    return format_;
}

void EngineTextBox::GetOrigin(double& x, double& y, double& z) {
    Enter("TextBox.GetOrigin");
    PutPoint(frame_.Anchor, x, y);
    z = z_;
}

void EngineTextBox::SetOrigin(double x, double y, double z) {
    Enter("TextBox.SetOrigin");
    frame_.Anchor = {x, y};
    z_ = z;
}

double EngineTextBox::Height() { return Read("TextBox.Height", frame_.Height); }
void EngineTextBox::SetHeight(double height) { Write("TextBox.Height", frame_.Height, height); }
double EngineTextBox::Width() { return Read("TextBox.Width", frame_.Width); }
void EngineTextBox::SetWidth(double width) { Write("TextBox.Width", frame_.Width, width); }
double EngineTextBox::Angle() { return Read("TextBox.Angle", frame_.Angle); }
void EngineTextBox::SetAngle(double angle) { Write("TextBox.Angle", frame_.Angle, angle); }
int16_t EngineTextBox::WidthLock() { return Read("TextBox.WidthLock", widthLock_); }
void EngineTextBox::SetWidthLock(int16_t lock) { Write("TextBox.WidthLock", widthLock_, lock); }
int16_t EngineTextBox::HeightLock() { return Read("TextBox.HeightLock", heightLock_); }
void EngineTextBox::SetHeightLock(int16_t lock) { Write("TextBox.HeightLock", heightLock_, lock); }
int32_t EngineTextBox::Flow() { return Read("TextBox.Flow", flow_); }
void EngineTextBox::SetFlow(int32_t flow) { Write("TextBox.Flow", flow_, flow); }
int32_t EngineTextBox::Orientation() { return Read("TextBox.Orientation", orientation_); }
void EngineTextBox::SetOrientation(int32_t orientation) { Write("TextBox.Orientation", orientation_, orientation); }
int32_t EngineTextBox::Units() { return Read("TextBox.Units", units_); }
void EngineTextBox::SetUnits(int32_t units) { Write("TextBox.Units", units_, units); }
int32_t EngineTextBox::Alignment() { return Read("TextBox.Alignment", alignment_); }
void EngineTextBox::SetAlignment(int32_t alignment) { Write("TextBox.Alignment", alignment_, alignment); }
int16_t EngineTextBox::HorizontalJustification() {
    return Read("TextBox.HorizontalJustification", horizontalJustification_);
}
void EngineTextBox::SetHorizontalJustification(int16_t justification) {
    Write("TextBox.HorizontalJustification", horizontalJustification_, justification);
}
int16_t EngineTextBox::VerticalJustification() { return Read("TextBox.VerticalJustification", verticalJustification_); }
void EngineTextBox::SetVerticalJustification(int16_t justification) {
    Write("TextBox.VerticalJustification", verticalJustification_, justification);
}

double EngineTextBox::LeftMargin() { return Read("TextBox.LeftMargin", leftMargin_); }
void EngineTextBox::SetLeftMargin(double margin) { Write("TextBox.LeftMargin", leftMargin_, margin); }
double EngineTextBox::RightMargin() { return Read("TextBox.RightMargin", rightMargin_); }
void EngineTextBox::SetRightMargin(double margin) { Write("TextBox.RightMargin", rightMargin_, margin); }
double EngineTextBox::TopMargin() { return Read("TextBox.TopMargin", topMargin_); }
void EngineTextBox::SetTopMargin(double margin) { Write("TextBox.TopMargin", topMargin_, margin); }
double EngineTextBox::BottomMargin() { return Read("TextBox.BottomMargin", bottomMargin_); }
void EngineTextBox::SetBottomMargin(double margin) { Write("TextBox.BottomMargin", bottomMargin_, margin); }

bool EngineTextBox::Border() { return Read("TextBox.Border", border_); }
void EngineTextBox::SetBorder(bool shown) { Write("TextBox.Border", border_, shown); }
int32_t EngineTextBox::BorderKind() { return Read("TextBox.BorderKind", borderKind_); }
void EngineTextBox::SetBorderKind(int32_t kind) { Write("TextBox.BorderKind", borderKind_, kind); }
std::string EngineTextBox::BorderLineStyle() { return Read("TextBox.BorderLineStyle", borderLineStyle_); }
void EngineTextBox::SetBorderLineStyle(const std::string& name) {
    Write("TextBox.BorderLineStyle", borderLineStyle_, name);
}
double EngineTextBox::BorderWidth() { return Read("TextBox.BorderWidth", borderWidth_); }
void EngineTextBox::SetBorderWidth(double width) { Write("TextBox.BorderWidth", borderWidth_, width); }
int32_t EngineTextBox::BorderColor() { return Read("TextBox.BorderColor", borderColor_); }
void EngineTextBox::SetBorderColor(int32_t color) { Write("TextBox.BorderColor", borderColor_, color); }
bool EngineTextBox::Filled() { return Read("TextBox.Filled", filled_); }
void EngineTextBox::SetFilled(bool filled) { Write("TextBox.Filled", filled_, filled); }
int32_t EngineTextBox::FillColor() { return Read("TextBox.FillColor", fillColor_); }
void EngineTextBox::SetFillColor(int32_t color) { Write("TextBox.FillColor", fillColor_, color); }
bool EngineTextBox::Shadow() { return Read("TextBox.Shadow", shadow_); }
void EngineTextBox::SetShadow(bool shown) { Write("TextBox.Shadow", shadow_, shown); }
double EngineTextBox::ShadowValue() { return Read("TextBox.ShadowValue", shadowValue_); }
void EngineTextBox::SetShadowValue(double value) { Write("TextBox.ShadowValue", shadowValue_, value); }
