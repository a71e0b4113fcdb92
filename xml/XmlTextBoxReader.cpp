/*
 * Applies the values of one XML element to an engine text box in small steps that are trapped one
 * by one. ReadTextBox checks the element once and then takes a TextBoxReading through its stages.
 * The stages share state, so their order matters: Frame stores the orientation by which Font picks
 * its alignment attribute, and Text fetches the format object that Font changes. Step sets the
 * wording that Run adds to a failure report.
 */
#include "xml/XmlTextBoxReader.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "UserServiceInclude/clienttools/IHXCTGlobals.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"
#include "xml/XmlReaders.h"
#include "xml/XmlTextBoxWriter.h"

namespace XML_IO {

namespace {

// Values a box takes when its element leaves them out, and the engine's codes this reader sets.
constexpr int32_t kDefaultUnits = 12;
constexpr int32_t kBorderKindNone = 0;
constexpr int32_t kBorderKindLine = 1;
// Formatting the whole text with the engine's mode 5 makes the box take its new text's format.
constexpr int32_t kFormatStart = 0;
constexpr int32_t kFormatLength = 0;
constexpr int32_t kFormatMode = 5;

int32_t WholeNumber(const std::string& text) {
    return NumberFormatter().UnformatFromXML(text, XMLValueKind::WholeNumber).ToInt32();
}

// The range is checked before the cast because a plain cast would wrap silently: 40000 would
// become -25536. Here it raises Overflow, and the box keeps its value.
int16_t ShortNumber(const std::string& text) {
    const int32_t value = WholeNumber(text);
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        throw AutomationError(AutomationErrors::Overflow, "XML_IO", "Overflow");
    return static_cast<int16_t>(value);
}

// One reading of one element into one box. Every statement runs on its own, so that a value that
// cannot be read or set costs only itself: the failure is reported with the step it belongs to.
class TextBoxReading {
public:
    // The element is a light pugixml handle that owns nothing, so its document must outlive the
    // reading. A null box is accepted here and shows up as a failure in each step that uses it.
    TextBoxReading(pugi::xml_node element, std::shared_ptr<IRuzTextBox> box)
        : element_(element), box_(std::move(box)) {}

    void Frame();
    void Text();
    void Font();
    void Shadow();
    void Border();
    void FillAndLayout();

private:
    // The text stays in force until the next call, so several Run calls in a row can report under
    // the same step.
    void Step(std::string text) { step_ = std::move(text); }
    template <class Body>
    void Run(Body&& body) {
        // TrapWith needs a result, so the body gives true and a failure false; the result is
        // dropped, as the next statement runs either way.
        TrapWith(
            false,
            [&] {
                body();
                return true;
            },
            [&](const AutomationError& error) { ReportTrappedError(error, "XML_IO::ReadTextBox", " - " + step_); });
    }
    // The check is made on use, inside Run, so that a missing box is reported with its step
    // instead of ending the reading.
    IRuzTextBox& Box() { return RuzRequire(box_); }
    // Empty until Text has fetched the format. If that failed, each step in Font that needs the
    // format fails and is reported on its own.
    IRuzTextFormat& Format() { return RuzRequire(format_); }
    pugi::xml_attribute Attribute(const char* name) const { return element_.attribute(name); }
    pugi::xml_node Child(const char* name) const { return element_.child(name); }
    // The fallback is for an absent attribute only. One that is present but unreadable raises, and
    // the box then keeps its value instead of taking the fallback.
    int32_t WholeNumberOr(const char* name, int32_t fallback) const {
        const auto attribute = Attribute(name);
        return attribute ? WholeNumber(attribute.value()) : fallback;
    }
    int16_t ShortNumberOr(const char* name, int16_t fallback) const {
        const auto attribute = Attribute(name);
        return attribute ? ShortNumber(attribute.value()) : fallback;
    }
    // The box's alignment is the vertical one when the text runs horizontally (orientation 0), the
    // format's the other one.
    const char* BoxAlignment() const { return orientation_ == 0 ? XML_DTD.sVertical : XML_DTD.sHorizontal; }
    const char* FormatAlignment() const { return orientation_ == 0 ? XML_DTD.sHorizontal : XML_DTD.sVertical; }

    pugi::xml_node element_;
    std::shared_ptr<IRuzTextBox> box_;
    std::shared_ptr<IRuzTextFormat> format_;
    // Set by Frame and read by both alignment steps. It stays 0 when the attribute cannot be read,
    // so the text then counts as horizontal.
    int32_t orientation_ = 0;
    std::string step_;
};

void TextBoxReading::Frame() {
    Step("Reading WidthLock");
    Run([&] { Box().SetWidthLock(ShortNumberOr(XML_DTD.sWidthLock, 0)); });
    Step("Reading HeightLock");
    Run([&] { Box().SetHeightLock(ShortNumberOr(XML_DTD.sHeightLock, 0)); });
    Step("Reading Width");
    Run([&] {
        // There is no default size: an absent attribute means no call at all. Height and angle
        // work the same way.
        if (const auto width = Attribute(XML_DTD.sWidth)) Box().SetWidth(XMLReadDbl(width.value()));
    });
    Step("Reading Height");
    Run([&] {
        if (const auto height = Attribute(XML_DTD.sHeight)) Box().SetHeight(XMLReadDbl(height.value()));
    });
    Step("Reading Angle");
    Run([&] {
        if (const auto angle = Attribute(XML_DTD.sAngle)) Box().SetAngle(XMLReadDbl(angle.value()));
    });
    Step("Reading Orientation");
    Run([&] {
        // Stored before the box is told, so the alignment steps follow the element's orientation
        // even if the box refuses it. This step must also stay ahead of the alignment below.
        orientation_ = WholeNumberOr(XML_DTD.sOrientation, 0);
        Box().SetOrientation(orientation_);
    });
    Step("Reading Alignment");
    Run([&] {
        // With `Vertical` 2 and `Horizontal` 1, orientation 0 gives the box 2 and leaves 1 for the
        // format in Font; any other orientation swaps them. Without an `Alignment` element neither
        // is changed.
        if (const auto alignment = Child(XML_DTD.sAlignment))
            Box().SetAlignment(WholeNumber(RequiredAttribute(alignment, BoxAlignment())));
    });
    Step("Reading Units");
    Run([&] { Box().SetUnits(WholeNumberOr(XML_DTD.sUnits, kDefaultUnits)); });
    Step("Reading Flow");
    Run([&] { Box().SetFlow(WholeNumberOr(XML_DTD.sFlow, 0)); });
}

// The server's text separates lines with line feeds, the engine's with carriage returns.
void TextBoxReading::Text() {
    Step("Reading Text");
    Run([&] {
        const pugi::xml_node content = Child(XML_DTD.sTextContent);
        // A missing `TextContent` raises here, before SetText, so the box keeps its old text. The
        // two statements after this one still run.
        RequireXmlNode(content);
        std::string text = content.text().get();
        // The exchange is one for one: "A\nB" becomes "A\rB", with the length unchanged.
        std::replace(text.begin(), text.end(), '\n', '\r');
        Box().SetText(text);
    });
    Run([&] { format_ = Box().TextFormat(); });
    // Must come before Font, which sets the element's own bold, font, size and colour on top of
    // the format applied here.
    Run([&] { Format().ApplyFormatting(kFormatStart, kFormatLength, kFormatMode); });
}

// Bold, italic and underline are set whether or not their attributes are there, with whatever
// getAttributeAsBoolean gives. Alignment, font name, size and colour are left as they are when
// absent.
void TextBoxReading::Font() {
    Step("Reading Bold");
    Run([&] { Format().SetBold(getAttributeAsBoolean(element_, XML_DTD.sBold)); });
    Step("Reading Italic");
    Run([&] { Format().SetItalic(getAttributeAsBoolean(element_, XML_DTD.sItalic)); });
    Step("Reading Underlined");
    Run([&] { Format().SetUnderline(getAttributeAsBoolean(element_, XML_DTD.sUnderlined)); });
    Step("Reading Alignment");
    Run([&] {
        if (const auto alignment = Child(XML_DTD.sAlignment))
            Format().SetAlignment(WholeNumber(RequiredAttribute(alignment, FormatAlignment())));
    });
    Step("Reading Font");
    Run([&] {
        if (const auto font = Attribute(XML_DTD.sFont)) Format().SetFontName(font.value());
    });
    Step("Reading Fontsize");
    Run([&] {
        if (const auto size = Attribute(XML_DTD.sFontSize)) Format().SetFontSize(XMLReadDbl(size.value()));
    });
    Step("Reading Fontcolour");
    Run([&] {
        if (const auto colour = Child(XML_DTD.sFontColour))
            Format().SetColor(WholeNumber(RequiredAttribute(colour, XML_DTD.sValue)));
    });
}

// A shadow of 0, or none, is no shadow; any other value is the shadow's own.
void TextBoxReading::Shadow() {
    Step("Reading Shadow");
    Run([&] {
        const auto shadow = Attribute(XML_DTD.sShadow);
        // Read before the box is touched, so an unreadable value leaves the shadow as it was. A
        // value of 0.5 switches the shadow on and sets 0.5; a value of 0 switches it off and
        // leaves the stored shadow value alone.
        const double value = shadow ? XMLReadDbl(shadow.value()) : 0;
        Box().SetShadow(value != 0);
        if (value != 0) Box().SetShadowValue(value);
    });
}

void TextBoxReading::Border() {
    Step("Reading BorderStyle");
    const pugi::xml_node border = Child(XML_DTD.sBorderStyle);
    std::string lineStyle;
    if (border) {
        Step("Reading BorderStyle - get line style");
        // A missing attribute gives "", which differs from kNoBorder, so such an element still
        // gets a border.
        lineStyle = border.attribute(XML_DTD.sLineStyle).value();
    }
    // The match is exact, letter case included, and relies on the writer using the same constant.
    if (!border || lineStyle == kNoBorder) {
        Run([&] { Box().SetBorder(false); });
        Run([&] { Box().SetBorderKind(kBorderKindNone); });
        return;
    }
    Step("Reading BorderStyle - strBorderLineStyle = " + lineStyle);
    // Each property has its own Run, so an unreadable colour still lets the width and the kind be
    // set.
    Run([&] { Box().SetBorder(true); });
    Run([&] { Box().SetBorderLineStyle(lineStyle); });
    Step("Reading BorderStyle - set line colour = " + std::string(border.attribute(XML_DTD.sValue).value()));
    Run([&] { Box().SetBorderColor(WholeNumber(RequiredAttribute(border, XML_DTD.sValue))); });
    Run([&] { Box().SetBorderWidth(RequiredDouble(border, XML_DTD.sWidth)); });
    Run([&] { Box().SetBorderKind(kBorderKindLine); });
}

void TextBoxReading::FillAndLayout() {
    Step("Reading FillColour");
    const pugi::xml_node fill = Child(XML_DTD.sFillColour);
    // The presence of the element is itself the flag: no `FillColour` means not filled, and the
    // old fill colour is then left alone.
    Run([&] { Box().SetFilled(static_cast<bool>(fill)); });
    if (fill) Run([&] { Box().SetFillColor(WholeNumber(RequiredAttribute(fill, XML_DTD.sValue))); });

    Step("Reading Justification");
    // An absent element leaves both justifications as they are; if one of the two attributes is
    // bad, the other is still applied.
    if (const pugi::xml_node justification = Child(XML_DTD.sJustification)) {
        Run([&] { Box().SetHorizontalJustification(ShortNumber(RequiredAttribute(justification, XML_DTD.sHorizontal))); });
        Run([&] { Box().SetVerticalJustification(ShortNumber(RequiredAttribute(justification, XML_DTD.sVertical))); });
    }

    Step("Reading Margins");
    // Margins have no default either: without the element the box keeps its own, and each side is
    // read separately.
    if (const pugi::xml_node margins = Child(XML_DTD.sMargins)) {
        Run([&] { Box().SetTopMargin(RequiredDouble(margins, XML_DTD.Top)); });
        Run([&] { Box().SetBottomMargin(RequiredDouble(margins, XML_DTD.sBottom)); });
        Run([&] { Box().SetLeftMargin(RequiredDouble(margins, XML_DTD.sLeft)); });
        Run([&] { Box().SetRightMargin(RequiredDouble(margins, XML_DTD.sRight)); });
    }
}

}  // namespace

void ReadTextBox(pugi::xml_node element, const std::shared_ptr<IRuzTextBox>& box) {
    // Checked once up front; otherwise the steps would run on an empty handle, set defaults and
    // report failures one after another.
    if (!TrapStep("XML_IO::ReadTextBox", [&] { RequireXmlNode(element); })) return;
    TextBoxReading reading(element, box);
    reading.Frame();
    reading.Text();
    reading.Font();
    reading.Shadow();
    reading.Border();
    reading.FillAndLayout();
}

}  // namespace XML_IO
