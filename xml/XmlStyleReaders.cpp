#include "xml/XmlStyleReaders.h"

#include "UserServiceInclude/clienttools/IHXCTGlobals.h"
#include "UserServiceInclude/engine/IRuzTextBox.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"
#include "xml/XmlReaders.h"

namespace XML_IO {

namespace {

// The first item of the collection whose name equals `name` exactly; the collection's own lookup
// ignores letter case, so it is walked.
template <class T>
std::shared_ptr<T> FindByExactName(IRuzCollection<T>& items, const std::string& name) {
    const int32_t count = items.Count();
    for (int32_t position = 1; position <= count; ++position) {
        auto item = items.Item(position);
        if (item->Name() == name) return item;
    }
    return nullptr;
}

// One step of reading or changing a style, reported under the procedure and the step (with what it
// was working on) when it fails. The text is put together only then: every item has a style, and
// putting the texts together for every step of every item cost as much as the steps themselves.
template <class Body>
void StyleStep(const char* procedure, const char* step, const std::string& detail, Body&& body) {
    TrapWith(
        false,
        [&] {
            body();
            return true;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, ErrorContext(procedure, step + detail)); });
}

}  // namespace

pugi::xml_node ReadPrimitiveStyle(pugi::xml_node primitive, PrimitiveStyle& style) {
    const pugi::xml_node element = primitive.child(XML_DTD.sStyle);
    if (!element) return FirstChildElement(primitive);
    ReadStyleEx(element, style.BaseStyle, style.Colour, style.Width, style.Pattern);
    style.StyleName = getAttributeAsString(element, XML_DTD.sStyleName);
    return NextSiblingElement(element);
}

// The writers give a graphic drawn in a style derived from another both names; taking the base alone
// would turn a line drawn in "Steam" into one in "Utility" each time the server echoes it.
void ChangeStyleEx(const std::shared_ptr<IRuzObject>& primitive, const PrimitiveStyle& style) {
    std::string name = style.BaseStyle;
    const bool ownNamed = !style.StyleName.empty() && style.StyleName != name && name != kAsDrawnStyle;
    const auto graphic = ownNamed && LinearStyleOf(primitive) ? RuzAs<IRuzGraphic>(primitive) : nullptr;
    if (graphic && FindLinearStyleByName(graphic->Document(), style.StyleName)) name = style.StyleName;
    ChangeStyleEx(primitive, name, style.Colour, style.Width, style.Pattern);
}

void ReadStyleEx(pugi::xml_node style, std::string& baseStyle, int32_t& colour, double& width, std::string& pattern) {
    if (!style) return;
    const auto step = [](const char* text, auto&& body) { StyleStep("ReadStyleEx", text, "", body); };
    step("Processing Base Style", [&] {
        if (auto base = style.attribute(XML_DTD.sBaseStyle))
            baseStyle = base.value();
        else if (auto name = style.attribute(XML_DTD.sStyleName))
            baseStyle = name.value();
    });
    step("Reading color", [&] {
        if (auto child = style.child(XML_DTD.sColour))
            colour = NumberFormatter()
                         .UnformatFromXML(RequiredAttribute(child, XML_DTD.sValue), XMLValueKind::WholeNumber)
                         .ToInt32();
    });
    step("Reading line width", [&] {
        if (auto value = style.child(XML_DTD.sWidth).attribute(XML_DTD.sValue)) width = XMLReadDbl(value.value());
    });
    step("Reading pattern", [&] {
        if (auto child = style.child(XML_DTD.sLineStyle)) pattern = RequiredAttribute(child, XML_DTD.sName);
    });
}

// A text box has no linear style: asking it for one would only fail.
std::shared_ptr<IRuzLinearStyle> LinearStyleOf(const std::shared_ptr<IRuzObject>& object) {
    if (!object || InterfaceCast<IRuzTextBox>(object)) return nullptr;
    const auto graphic = InterfaceCast<IRuzGraphic>(object);
    return graphic ? graphic->LinearStyle() : nullptr;
}

void ChangeStyleEx(const std::shared_ptr<IRuzObject>& primitive, const std::string& baseStyle, int32_t colour,
                   double width, const std::string& pattern) {
    if (!LinearStyleOf(primitive)) return;
    const auto graphic = RuzAs<IRuzGraphic>(primitive);
    const auto step = [](const char* text, auto&& body, const std::string& detail = "") {
        StyleStep("ChangeStyleEx", text, detail, body);
    };

    std::shared_ptr<IRuzLinearStyle> named;
    step("Setting linear style = ", [&] { named = FindLinearStyleByName(graphic->Document(), baseStyle); }, baseStyle);
    if (named) step("Setting oPrim.LinearStyle", [&] { graphic->SetLinearStyle(named); });
    if (baseStyle == kAsDrawnStyle) return;

    std::shared_ptr<IRuzLinearStyle> own;
    step("base style not AS DRAWN", [&] { own = graphic->LinearStyle(); });
    step("setting linear color", [&] { RuzRequire(own).SetColor(colour); });
    if (width >= 0) step("setting width", [&] { RuzRequire(own).SetWidth(width); });
    step(
        "setting pattern = ",
        [&] {
            if (auto found = FindLinearPatternByName(graphic->Document(), pattern)) RuzRequire(own).SetPattern(found);
        },
        pattern);
}

std::shared_ptr<IRuzLinearStyle> LinearStyleNamed(IRuzDocument& document, const std::string& name) {
    return FindByExactName(RuzRequire(document.LinearStyles()), name);
}

std::shared_ptr<IRuzLinePattern> LinePatternNamed(IRuzDocument& document, const std::string& name) {
    return FindByExactName(RuzRequire(document.LinePatterns()), name);
}

std::shared_ptr<IRuzLinearStyle> FindLinearStyleByName(const std::shared_ptr<IRuzDocument>& document,
                                                       const std::string& name) {
    return Trap("XML_IO::FindLinearStyleByName", std::shared_ptr<IRuzLinearStyle>(),
                [&]() -> std::shared_ptr<IRuzLinearStyle> {
                    if (name.empty()) return nullptr;
                    return LinearStyleNamed(RuzRequire(document), name);
                });
}

std::shared_ptr<IRuzLinePattern> FindLinearPatternByName(const std::shared_ptr<IRuzDocument>& document,
                                                         const std::string& name) {
    return Trap("XML_IO::FindLinearPatternByName", std::shared_ptr<IRuzLinePattern>(),
                [&] { return LinePatternNamed(RuzRequire(document), name); });
}

}  // namespace XML_IO
