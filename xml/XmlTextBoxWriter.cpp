/*
 * Stores an engine text box as one XML element, with simple values as attributes and grouped ones
 * as child elements. WriteTextBox moves the caller's handle onto the new element and calls the
 * helpers in a fixed order. WriteFrame comes first because it returns the orientation, which
 * decides the names of the two alignment attributes. One trap surrounds the whole run, so a raised
 * failure skips the parts that would have followed.
 */
#include "xml/XmlTextBoxWriter.h"

#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"

namespace XML_IO {

namespace {

// Blanks only, as the border's style name is padded with them.
std::string TrimBlanks(const std::string& text) {
    // For "  Dash  " the first letter is at 2 and the last at 5, so 5 - 2 + 1 = 4 characters are
    // kept. Blanks inside the name stay. The early return is needed because a text of blanks alone
    // has no first position to cut from.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void SetInteger(pugi::xml_node node, const char* name, int32_t value) {
    SetAttribute(node, name, std::to_string(value));
}

// x to Shadow; gives back the orientation, which decides the order of the alignment attributes.
int32_t WriteFrame(pugi::xml_node element, IRuzTextBox& box) {
    // GetOrigin hands back three coordinates, but only x and y are stored.
    double x = 0, y = 0, z = 0;
    box.GetOrigin(x, y, z);
    WritePoint(element, XML_DTD.sX, x, XML_DTD.sY, y);
    WriteDouble(element, XML_DTD.sWidth, box.Width());
    SetInteger(element, XML_DTD.sWidthLock, box.WidthLock());
    WriteDouble(element, XML_DTD.sHeight, box.Height());
    SetInteger(element, XML_DTD.sHeightLock, box.HeightLock());
    WriteDouble(element, XML_DTD.sAngle, box.Angle());
    SetInteger(element, XML_DTD.sUnits, box.Units());
    SetInteger(element, XML_DTD.sFlow, box.Flow());
    const int32_t orientation = box.Orientation();
    SetInteger(element, XML_DTD.sOrientation, orientation);
    // 0 doubles as the mark for no shadow, so a shadow that is on with the value 0 is read back as
    // switched off.
    WriteDouble(element, XML_DTD.sShadow, box.Shadow() ? box.ShadowValue() : 0);
    return orientation;
}

void WriteBorder(pugi::xml_node element, IRuzTextBox& box) {
    pugi::xml_node border = AddElement(element, XML_DTD.sBorderStyle);
    if (!border) return;
    if (!box.Border()) {
        // The style name alone marks the missing frame; colour and width are not stored, and the
        // reader does not ask for them in this case.
        SetAttribute(border, XML_DTD.sLineStyle, kNoBorder);
        return;
    }
    SetInteger(border, XML_DTD.sValue, box.BorderColor());
    WriteDouble(border, XML_DTD.sWidth, box.BorderWidth());
    const std::string lineStyle = TrimBlanks(box.BorderLineStyle());
    // A name that is empty or all blanks is written as the solid style, so the attribute is not
    // left empty for a drawn border.
    SetAttribute(border, XML_DTD.sLineStyle, lineStyle.empty() ? XML_DTD.sSolid : lineStyle);
}

void WriteJustification(pugi::xml_node element, IRuzTextBox& box) {
    pugi::xml_node justification = AddElement(element, XML_DTD.sJustification);
    if (!justification) return;
    SetInteger(justification, XML_DTD.sHorizontal, box.HorizontalJustification());
    SetInteger(justification, XML_DTD.sVertical, box.VerticalJustification());
}

void WriteMargins(pugi::xml_node element, IRuzTextBox& box) {
    pugi::xml_node margins = AddElement(element, XML_DTD.sMargins);
    WriteDouble(margins, XML_DTD.Top, box.TopMargin());
    WriteDouble(margins, XML_DTD.sBottom, box.BottomMargin());
    WriteDouble(margins, XML_DTD.sLeft, box.LeftMargin());
    WriteDouble(margins, XML_DTD.sRight, box.RightMargin());
}

void WriteFill(pugi::xml_node element, IRuzTextBox& box) {
    // Leaving the element out is how an unfilled box is stored, since the reader takes its
    // presence as filled.
    if (!box.Filled()) return;
    pugi::xml_node fill = AddElement(element, XML_DTD.sFillColour);
    if (fill) SetInteger(fill, XML_DTD.sValue, box.FillColor());
}

// These go on the `TextBox` element itself as attributes; only the font colour gets a child
// element.
void WriteFont(pugi::xml_node element, IRuzTextFormat& format) {
    SetAttribute(element, XML_DTD.sFont, format.FontName());
    WriteDouble(element, XML_DTD.sFontSize, format.FontSize());
    AddVariantAttribute(element, XML_DTD.sBold, Variant(format.Bold()));
    AddVariantAttribute(element, XML_DTD.sItalic, Variant(format.Italic()));
    AddVariantAttribute(element, XML_DTD.sUnderlined, Variant(format.Underline()));
}

void WriteText(pugi::xml_node element, IRuzTextBox& box) {
    pugi::xml_node content = AddElement(element, XML_DTD.sTextContent);
    if (content) content.text().set(ExpandLineBreaks(box.Text()).c_str());
}

}  // namespace

// The alignment element takes the box's own value first and the text format's second; the box's
// orientation says which of the two is the vertical one.
void WriteTextBox(pugi::xml_node& parent, const std::shared_ptr<IRuzTextBox>& box) {
    TrapStep("WriteTextBox", [&] {
        // Done before the box is checked, so with a null box the caller's handle still ends up on
        // a new, empty `TextBox`.
        parent = AddElement(parent, XML_DTD.sTextBox);
        IRuzTextBox& text = RuzRequire(box);
        const int32_t orientation = WriteFrame(parent, text);
        const bool boxAlignsVertically = orientation == 0;
        WriteBorder(parent, text);
        WriteJustification(parent, text);
        // Appended here to hold its place ahead of the margins and the fill; its second attribute
        // follows once the text format has been fetched.
        pugi::xml_node alignment = AddElement(parent, XML_DTD.sAlignment);
        // With box alignment 2 and format alignment 1, orientation 0 writes `Vertical` 2 and then
        // `Horizontal` 1; any other orientation writes `Horizontal` 2 and then `Vertical` 1. The
        // reader picks by the same rule, so both sides must change together.
        SetInteger(alignment, boxAlignsVertically ? XML_DTD.sVertical : XML_DTD.sHorizontal, text.Alignment());
        WriteMargins(parent, text);
        WriteFill(parent, text);
        // A box without a text format raises here, which leaves `Alignment` with the box's value
        // only and no font or text written.
        IRuzTextFormat& format = RuzRequire(text.TextFormat());
        SetInteger(alignment, boxAlignsVertically ? XML_DTD.sHorizontal : XML_DTD.sVertical, format.Alignment());
        WriteFont(parent, format);
        pugi::xml_node fontColour = AddElement(parent, XML_DTD.sFontColour);
        SetInteger(fontColour, XML_DTD.sValue, format.Color());
        WriteText(parent, text);
    });
}

std::string ExpandLineBreaks(const std::string& text) {
    std::string expanded;
    // Only a starting size: the result grows by one character for each carriage return, so "A\rB"
    // goes from 3 to 4.
    expanded.reserve(text.size());
    for (const char c : text) {
        expanded += c;
        if (c == '\r') expanded += '\n';
    }
    return expanded;
}

}  // namespace XML_IO
