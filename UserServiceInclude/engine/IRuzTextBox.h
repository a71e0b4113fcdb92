#pragma once
// The engine's text box and the text format it hands out, as the library sees them. The box keeps
// its frame (reference point, size, angle), its text and the look of frame, fill and shadow; the
// text format keeps the look of the characters. The numeric codes (locks, units, flow,
// justification, alignment, border kind, orientation) are the engine's own; the engine keeps
// whatever it is given. Numbers in the comments are the engine's dispatch numbers on the box or on
// the format, for following a caller that names them. Every member is a plain get or set.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzGraphics.h"

class IRuzTextFormat : public virtual AutomationObject {
public:
    virtual double FontSize() = 0;  ///< (2)
    virtual void SetFontSize(double size) = 0;
    virtual bool Bold() = 0;  ///< (4)
    virtual void SetBold(bool bold) = 0;
    virtual bool Italic() = 0;  ///< (5)
    virtual void SetItalic(bool italic) = 0;
    virtual bool Underline() = 0;  ///< (6)
    virtual void SetUnderline(bool underline) = 0;
    virtual std::string FontName() = 0;  ///< (9)
    virtual void SetFontName(const std::string& name) = 0;
    virtual int32_t Color() = 0;  ///< (12), red in the low byte
    virtual void SetColor(int32_t color) = 0;
    virtual int32_t Alignment() = 0;  ///< (54)
    virtual void SetAlignment(int32_t alignment) = 0;
    /// Applies the format to a run of the text; the engine keeps the last arguments given. (53)
    virtual void ApplyFormatting(int32_t start, int32_t length, int32_t mode) = 0;
};

class IRuzTextBox : public virtual IRuzGraphic {
public:
    /// The text; lines are separated by carriage returns. (0, the default member)
    virtual std::string Text() = 0;
    virtual void SetText(const std::string& text) = 0;
    /// The box's one text format: settings made through it stay with the box. (10)
    virtual std::shared_ptr<IRuzTextFormat> TextFormat() = 0;
    /// The reference point: the corner the width and height are measured from, and a z.
    virtual void GetOrigin(double& x, double& y, double& z) = 0;
    virtual void SetOrigin(double x, double y, double z) = 0;

    virtual double Height() = 0;  ///< (13)
    virtual void SetHeight(double height) = 0;
    virtual double Width() = 0;  ///< (14)
    virtual void SetWidth(double width) = 0;
    virtual double Angle() = 0;  ///< (15), the rotation of the box
    virtual void SetAngle(double angle) = 0;
    virtual int16_t WidthLock() = 0;  ///< (41)
    virtual void SetWidthLock(int16_t lock) = 0;
    virtual int16_t HeightLock() = 0;  ///< (42)
    virtual void SetHeightLock(int16_t lock) = 0;
    virtual int32_t Flow() = 0;  ///< (29)
    virtual void SetFlow(int32_t flow) = 0;
    virtual int32_t Orientation() = 0;  ///< (30), the direction of the text
    virtual void SetOrientation(int32_t orientation) = 0;
    virtual int32_t Units() = 0;  ///< (40)
    virtual void SetUnits(int32_t units) = 0;
    virtual int32_t Alignment() = 0;  ///< (45)
    virtual void SetAlignment(int32_t alignment) = 0;
    virtual int16_t HorizontalJustification() = 0;  ///< (38)
    virtual void SetHorizontalJustification(int16_t justification) = 0;
    virtual int16_t VerticalJustification() = 0;  ///< (39)
    virtual void SetVerticalJustification(int16_t justification) = 0;

    virtual double LeftMargin() = 0;  ///< (34)
    virtual void SetLeftMargin(double margin) = 0;
    virtual double RightMargin() = 0;  ///< (35)
    virtual void SetRightMargin(double margin) = 0;
    virtual double TopMargin() = 0;  ///< (36)
    virtual void SetTopMargin(double margin) = 0;
    virtual double BottomMargin() = 0;  ///< (37)
    virtual void SetBottomMargin(double margin) = 0;

    virtual bool Border() = 0;  ///< (46), whether the frame is drawn
    virtual void SetBorder(bool shown) = 0;
    virtual int32_t BorderKind() = 0;  ///< (16)
    virtual void SetBorderKind(int32_t kind) = 0;
    virtual std::string BorderLineStyle() = 0;  ///< (17), the name of the frame's line style
    virtual void SetBorderLineStyle(const std::string& name) = 0;
    virtual double BorderWidth() = 0;  ///< (18)
    virtual void SetBorderWidth(double width) = 0;
    virtual int32_t BorderColor() = 0;  ///< (19)
    virtual void SetBorderColor(int32_t color) = 0;
    virtual bool Filled() = 0;  ///< (24)
    virtual void SetFilled(bool filled) = 0;
    virtual int32_t FillColor() = 0;  ///< (26)
    virtual void SetFillColor(int32_t color) = 0;
    virtual bool Shadow() = 0;  ///< (25), whether the shadow is drawn
    virtual void SetShadow(bool shown) = 0;
    virtual double ShadowValue() = 0;  ///< (28)
    virtual void SetShadowValue(double value) = 0;
};
