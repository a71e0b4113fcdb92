/*
 * Moves a line's colour, width and dash pattern between the engine and the state XML. Writing
 * describes the style the line string holds and appends it to the element. Reading works in two
 * layers: a style of the document is set on the graphic first, then the style the graphic gives
 * back is changed by whatever values the message carries. The order matters, since the values are
 * laid over the style just chosen.
 */
#include "connectors/ConnectorStyle.h"

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/engine/IRuzStyles.h"
#include "core/HXContext.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XML_IO.h"
#include "xml/XmlPrimitiveWriters.h"
#include "xml/XmlStyleReaders.h"

namespace ConnectorStyle {

namespace {

constexpr const char* kContinuous = "Continuous";
constexpr const char* kNormal = "Normal";

// The drawing's style the message names: its `StyleName`, else its `BaseStyle`, else "Normal",
// recorded in the context as a style the drawing does not have.
std::shared_ptr<IRuzLinearStyle> NamedStyle(HXContext& context, IRuzDocument& document, pugi::xml_node style) {
    const std::string name = style.attribute(XML_DTD.sStyleName).value();
    const std::string base = style.attribute(XML_DTD.sBaseStyle).value();
    std::shared_ptr<IRuzLinearStyle> named;
    if (!name.empty()) named = XML_IO::LinearStyleNamed(document, name);
    // The base is tried both when no `StyleName` is given and when the document lacks it: "Steam"
    // missing and "Utility" present gives "Utility".
    if (!named && !base.empty()) named = XML_IO::LinearStyleNamed(document, base);
    if (named) return named;
    context.RecordError("Unable to find style " + base + " for connector ", 0, "", "", "");
    return RuzRequire(document.LinearStyles()).Item(kNormal);
}

// Colour, a width above 0 and the pattern, in that order, each only where the message gives it.
void Override(IRuzLinearStyle& own, IRuzDocument& document, pugi::xml_node style) {
    // A missing child yields an empty attribute in pugixml, which tests false, so an absent part
    // leaves the style's value alone.
    if (const auto colour = style.child(XML_DTD.sColour).attribute(XML_DTD.sValue))
        own.SetColor(XML_IO::NumberFormatter().UnformatFromXML(colour.value(), XMLValueKind::WholeNumber).ToInt32());
    if (const auto width = style.child(XML_DTD.sWidth).attribute(XML_DTD.sValue)) {
        const double value = XML_IO::XMLReadDbl(width.value());
        if (value > 0) own.SetWidth(value);
    }
    const auto pattern = style.child(XML_DTD.sLineStyle).attribute(XML_DTD.sName);
    if (!pattern || std::string_view(pattern.value()).empty()) return;
    // Tested before the lookup, because a continuous line is set as a null pattern and not as a
    // named one.
    if (std::string_view(pattern.value()) == kContinuous) {
        own.SetPattern(nullptr);
        return;
    }
    if (const auto found = XML_IO::LinePatternNamed(document, pattern.value())) own.SetPattern(found);
}

}  // namespace

void Write(pugi::xml_node connectorElement, const std::shared_ptr<IRuzObject>& connector) {
    TrapStep("HXConnectorProxy::WriteConnectorStyle", [&] {
        // A failure on the way to the style gives null here, so the element simply gets no
        // `Style`.
        const auto style = TryOr(std::shared_ptr<IRuzLinearStyle>(),
                                 [&] { return RuzRequire(RuzAs<IRuzConnector>(connector)->LineString()).LinearStyle(); });
        if (style) XML_IO::AddStyle(connectorElement, XML_IO::DescribeStyle(*style), true);
    });
}

// A style whose pattern the editor cannot name keeps its colour, width and pattern as they are.
void Read(const std::shared_ptr<HXContext>& context, pugi::xml_node connectorElement,
          const std::shared_ptr<IRuzObject>& connector) {
    const pugi::xml_node style = connectorElement.child(XML_DTD.sStyle);
    if (!style) return;
    TrapStep("HXConnectorProxy::ReadConnectorStyle", [&] {
        IRuzDocument& document = RuzRequire(RequireObject(context, "HXConnectorProxy").Document());
        const auto graphic = RuzAs<IRuzGraphic>(connector);
        graphic->SetLinearStyle(NamedStyle(*context, document, style));
        const auto own = graphic->LinearStyle();
        if (!own) return;
        const auto pattern = own->Pattern();
        // A null pattern passes this test and can be overridden. On this return the named style
        // set above stays in place.
        if (pattern && pattern->InferredName().empty()) return;
        Override(*own, document, style);
    });
}

}  // namespace ConnectorStyle
