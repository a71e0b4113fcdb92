/*
 * Keeps a text box's properties in memory and serves them through paired getters and setters.
 * Nearly everything lives in state_, with position, size and angle together in its Frame, so
 * TakeShapeOf can carry it all over in one assignment. The text format is the exception: a
 * separate object, made on first request. Getters and setters go through Read and Write with the
 * property's name and its field, while calls that handle several values or an object announce
 * themselves with Enter.
 */
#include "platform/engine/EngineTextBox.h"

EngineTextBox::EngineTextBox(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application,
                             int32_t type)
    : EngineGraphic(std::move(calls), std::move(application), type) {}

// Getter and setter pass the same name and the same field of state_. A new property should follow
// this pattern and keep its value in state_, or TakeShapeOf will not carry it over.
std::string EngineTextBox::Text() { return Read("TextBox.Text", state_.Text); }
void EngineTextBox::SetText(const std::string& text) { Write("TextBox.Text", state_.Text, text); }

std::shared_ptr<IRuzTextFormat> EngineTextBox::TextFormat() {
    Enter("TextBox.TextFormat");
    // Called for its effect: without it format_ could still be null at the return. The caller gets
    // shared ownership of the box's own format object, not a copy.
    Format();
    return format_;
}

// Made when first asked for: most text boxes keep the engine's format and are never asked.
EngineTextFormat& EngineTextBox::Format() {
    // Later calls find format_ set and give back the same object, so a format handed out earlier
    // stays the one this box uses.
    if (!format_) format_ = std::make_shared<EngineTextFormat>(Counter());
    return *format_;
}

void EngineTextBox::GetOrigin(double& x, double& y, double& z) {
    Enter("TextBox.GetOrigin");
    // The anchor in the Frame is two-dimensional, so the height z is held beside it in state_ and
    // filled in separately.
    PutPoint(state_.Frame.Anchor, x, y);
    z = state_.Z;
}

// Moves the anchor only; width, height and angle in the same Frame keep their values. With a width
// of 4, moving from (0, 0) to (2, 3) leaves the width at 4.
void EngineTextBox::SetOrigin(double x, double y, double z) {
    Enter("TextBox.SetOrigin");
    state_.Frame.Anchor = {x, y};
    state_.Z = z;
}

// Height, width and angle are fields of the Frame that also holds the anchor, so a change here
// alters the box's geometry directly, with no second copy to keep in step.
double EngineTextBox::Height() { return Read("TextBox.Height", state_.Frame.Height); }
void EngineTextBox::SetHeight(double height) { Write("TextBox.Height", state_.Frame.Height, height); }
double EngineTextBox::Width() { return Read("TextBox.Width", state_.Frame.Width); }
void EngineTextBox::SetWidth(double width) { Write("TextBox.Width", state_.Frame.Width, width); }
double EngineTextBox::Angle() { return Read("TextBox.Angle", state_.Frame.Angle); }
void EngineTextBox::SetAngle(double angle) { Write("TextBox.Angle", state_.Frame.Angle, angle); }
// The locks are plain stored values: SetWidth and SetHeight above do not consult them.
int16_t EngineTextBox::WidthLock() { return Read("TextBox.WidthLock", state_.WidthLock); }
void EngineTextBox::SetWidthLock(int16_t lock) { Write("TextBox.WidthLock", state_.WidthLock, lock); }
int16_t EngineTextBox::HeightLock() { return Read("TextBox.HeightLock", state_.HeightLock); }
void EngineTextBox::SetHeightLock(int16_t lock) { Write("TextBox.HeightLock", state_.HeightLock, lock); }
int32_t EngineTextBox::Flow() { return Read("TextBox.Flow", state_.Flow); }
void EngineTextBox::SetFlow(int32_t flow) { Write("TextBox.Flow", state_.Flow, flow); }
int32_t EngineTextBox::Orientation() { return Read("TextBox.Orientation", state_.Orientation); }
void EngineTextBox::SetOrientation(int32_t orientation) { Write("TextBox.Orientation", state_.Orientation, orientation); }
int32_t EngineTextBox::Units() { return Read("TextBox.Units", state_.Units); }
void EngineTextBox::SetUnits(int32_t units) { Write("TextBox.Units", state_.Units, units); }
int32_t EngineTextBox::Alignment() { return Read("TextBox.Alignment", state_.Alignment); }
void EngineTextBox::SetAlignment(int32_t alignment) { Write("TextBox.Alignment", state_.Alignment, alignment); }
// Both justifications are 16-bit and held apart from the 32-bit Alignment; setting one does not
// recompute the other.
int16_t EngineTextBox::HorizontalJustification() {
    return Read("TextBox.HorizontalJustification", state_.HorizontalJustification);
}
void EngineTextBox::SetHorizontalJustification(int16_t justification) {
    Write("TextBox.HorizontalJustification", state_.HorizontalJustification, justification);
}
int16_t EngineTextBox::VerticalJustification() { return Read("TextBox.VerticalJustification", state_.VerticalJustification); }
void EngineTextBox::SetVerticalJustification(int16_t justification) {
    Write("TextBox.VerticalJustification", state_.VerticalJustification, justification);
}

// The four margins are independent of each other and of the Frame: setting one does not resize the
// box or move its anchor.
double EngineTextBox::LeftMargin() { return Read("TextBox.LeftMargin", state_.LeftMargin); }
void EngineTextBox::SetLeftMargin(double margin) { Write("TextBox.LeftMargin", state_.LeftMargin, margin); }
double EngineTextBox::RightMargin() { return Read("TextBox.RightMargin", state_.RightMargin); }
void EngineTextBox::SetRightMargin(double margin) { Write("TextBox.RightMargin", state_.RightMargin, margin); }
double EngineTextBox::TopMargin() { return Read("TextBox.TopMargin", state_.TopMargin); }
void EngineTextBox::SetTopMargin(double margin) { Write("TextBox.TopMargin", state_.TopMargin, margin); }
double EngineTextBox::BottomMargin() { return Read("TextBox.BottomMargin", state_.BottomMargin); }
void EngineTextBox::SetBottomMargin(double margin) { Write("TextBox.BottomMargin", state_.BottomMargin, margin); }

// Border, fill and shadow each have an on/off value apart from their details. Setting a color,
// width or style does not switch the feature on, and switching it off keeps the details for later.
bool EngineTextBox::Border() { return Read("TextBox.Border", state_.Border); }
void EngineTextBox::SetBorder(bool shown) { Write("TextBox.Border", state_.Border, shown); }
int32_t EngineTextBox::BorderKind() { return Read("TextBox.BorderKind", state_.BorderKind); }
void EngineTextBox::SetBorderKind(int32_t kind) { Write("TextBox.BorderKind", state_.BorderKind, kind); }
std::string EngineTextBox::BorderLineStyle() { return Read("TextBox.BorderLineStyle", state_.BorderLineStyle); }
void EngineTextBox::SetBorderLineStyle(const std::string& name) {
    Write("TextBox.BorderLineStyle", state_.BorderLineStyle, name);
}
double EngineTextBox::BorderWidth() { return Read("TextBox.BorderWidth", state_.BorderWidth); }
void EngineTextBox::SetBorderWidth(double width) { Write("TextBox.BorderWidth", state_.BorderWidth, width); }
int32_t EngineTextBox::BorderColor() { return Read("TextBox.BorderColor", state_.BorderColor); }
void EngineTextBox::SetBorderColor(int32_t color) { Write("TextBox.BorderColor", state_.BorderColor, color); }
bool EngineTextBox::Filled() { return Read("TextBox.Filled", state_.Filled); }
void EngineTextBox::SetFilled(bool filled) { Write("TextBox.Filled", state_.Filled, filled); }
int32_t EngineTextBox::FillColor() { return Read("TextBox.FillColor", state_.FillColor); }
void EngineTextBox::SetFillColor(int32_t color) { Write("TextBox.FillColor", state_.FillColor, color); }
bool EngineTextBox::Shadow() { return Read("TextBox.Shadow", state_.Shadow); }
void EngineTextBox::SetShadow(bool shown) { Write("TextBox.Shadow", state_.Shadow, shown); }
double EngineTextBox::ShadowValue() { return Read("TextBox.ShadowValue", state_.ShadowValue); }
void EngineTextBox::SetShadowValue(double value) { Write("TextBox.ShadowValue", state_.ShadowValue, value); }

// The base class takes its part first, whatever kind the original is. The cast gives null for an
// original that is no text box, and state_ then stays as it was. format_ lies outside state_, so
// this assignment neither copies nor shares the original's format.
void EngineTextBox::TakeShapeOf(EngineGraphic& original) {
    EngineGraphic::TakeShapeOf(original);
    if (const auto* same = InterfaceCast<const EngineTextBox>(&original)) state_ = same->state_;
}
