/*
 * Turns values into the attribute text of the XML state format and back, and builds the errors
 * raised when that cannot be done. Real numbers pass through one formatter held in module state,
 * so Initialise must run before a real number is written or read. The attribute writers end in
 * SetAttribute, which decides whether an empty value is written. GetXMLError supplies a table row
 * and RaiseXMLError throws it, while NodeFromVariant gives readers one node from a text, a
 * document or a node.
 */
#include "xml/XML_IO.h"

#include "UserServiceInclude/clienttools/IHXCTGlobals.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/ErrorTrap.h"

namespace XML_IO {

namespace {

// The application is held weakly, so this module does not keep it alive; the formatter is owned
// here and lives until Initialise replaces it.
struct ModuleState {
    std::weak_ptr<IHXDwgApp> Application;
    std::shared_ptr<IHXCTGlobals> Formatter;
};

// A local static is built on the first call, so the state is ready whichever function is called
// first, even during static initialisation elsewhere.
ModuleState& State() {
    static ModuleState state;
    return state;
}

// The XML errors. Numbers and texts reach the user and the server's logs: do not change them.
constexpr int32_t kXmlErrorBase = static_cast<int32_t>(0x80040064u);
// A message's place is its code less one, and the error number follows from the code. New messages
// can only go at the end, with the upper bound in GetXMLError raised to match; one put in between
// would shift the codes after it.
const char* const kXmlErrorMessages[] = {
    "XML file contains incorrect data for start and end points of connector",
    "Invalid object passed for XML generation",
    "Document should not have more than one sheet",
    "Cannot find object referenced by connector, to make connection",
    "Cannot obtain data which is mandatory for XML output",
    "Cannot obtain primitive index for connector feature",
    "Cannot process a linestring primitive, please inform support of the steps which lead to this error",
    "Cannot load symbol, possibly symbol does not exist or is corrupted",
    "The Modify request is attempting to change the type of a graphic primitive, rather than just it's attributes",
    "Cannot identify the target of an assembly reference",
    "Cannot find object referenced",
};
constexpr int16_t kMissingDataCode = 5;

// Dates share the branch of the real numbers, so a date is written as its number and not as a
// calendar text. Whole numbers take the default branch and bypass the formatter.
std::string AttributeText(const Variant& value) {
    switch (value.Type()) {
        case VariantType::Single:
        case VariantType::Double:
        case VariantType::Date:
            return XMLWriteDbl(value.ToDouble());
        case VariantType::Boolean:
            return BooleanToXML(value.ToBoolean());
        default:
            return value.ToText();
    }
}

}  // namespace

void Initialise(const std::shared_ptr<IHXDwgApp>& application) {
    State().Application = application;
    State().Formatter = ClientLibraryPort().CreateGlobals();
}

std::shared_ptr<IHXDwgApp> Application() { return State().Application.lock(); }

// The reference points into the module state, so callers should use it at once and not hold it
// across another Initialise.
IHXCTGlobals& NumberFormatter() {
    if (!State().Formatter) RaiseObjectVariableNotSet("XML_IO");
    return *State().Formatter;
}

std::string XMLWriteDbl(double value) { return NumberFormatter().DoubleToText(Variant(value)); }

double XMLReadDbl(const std::string& text) {
    return NumberFormatter().UnformatFromXML(text, XMLValueKind::Real).ToDouble();
}

// Values that are not texts pass through untouched, so a caller may hand over a number that has
// been converted already.
Variant VariantToDouble(const Variant& value) {
    if (value.Type() != VariantType::String) return value;
    return NumberFormatter().UnformatFromXML(value.ToText(), XMLValueKind::Real);
}

std::string BooleanToXML(bool value) { return value ? XML_DTD.sTrue : XML_DTD.sFalse; }

pugi::xml_node AddElement(pugi::xml_node parent, const std::string& name) {
    // Declared outside the work so that the error handler can tell how far it got: a failure while
    // appending to a document is reported as "XML_IO::AddElement(Handling a DOMDocument)".
    std::string step = "Query for DOMDocument interface";
    return TrapWith(
        pugi::xml_node(),
        [&] {
            step = parent.type() == pugi::node_document ? "Handling a DOMDocument" : "Handling a generic node";
            return AppendXmlElement(parent, name);
        },
        [&](const AutomationError& error) { ReportTrappedError(error, ErrorContext("AddElement", step)); });
}

bool SetAttribute(pugi::xml_node node, const std::string& name, const std::string& value, bool force) {
    // Tested before the node is, so an empty value that is not forced gives False even for a null
    // node and raises nothing.
    if (value.empty() && !force) return false;
    RequireXmlNode(node);
    pugi::xml_attribute attribute = node.attribute(name.c_str());
    if (!attribute) attribute = node.append_attribute(name.c_str());
    // pugixml gives a null attribute instead of failing when the node cannot carry attributes,
    // such as a text node; without this test the value would be lost silently.
    if (!attribute)
        throw AutomationError(AutomationErrors::InvalidProcedureCall, "",
                              "This operation cannot be performed with a node of this type.");
    attribute.set_value(value.c_str());
    return true;
}

bool AddVariantAttribute(pugi::xml_node node, const std::string& name, const Variant& value) {
    if (value.IsEmpty() || value.IsNull()) return false;
    return AddVariantAttributeAlways(node, name, value);
}

bool AddVariantAttributeAlways(pugi::xml_node node, const std::string& name, const Variant& value) {
    // Forced, so a String variant holding "" is written as an empty attribute. Only Empty and Null
    // are held back, and that happens in AddVariantAttribute, not here.
    return SetAttribute(node, name, AttributeText(value), true);
}

// The server id wins when both are known. True comes back even when both are empty and nothing was
// written, so the result does not tell whether the node has a reference.
bool AddReferenceAttribute(pugi::xml_node node, const std::string& clientId, const std::string& serverId) {
    if (!serverId.empty())
        SetAttribute(node, XML_DTD.sServerId, serverId);
    else if (!clientId.empty())
        SetAttribute(node, XML_DTD.sClientId, clientId);
    return true;
}

bool WritePoint(pugi::xml_node element, const std::string& xName, double x, const std::string& yName, double y) {
    SetAttribute(element, xName, XMLWriteDbl(x));
    SetAttribute(element, yName, XMLWriteDbl(y));
    return true;
}

bool WriteDouble(pugi::xml_node node, const std::string& name, double value) {
    SetAttribute(node, name, XMLWriteDbl(value));
    return true;
}

bool WriteOrientation(pugi::xml_node node, int32_t orientation) {
    SetAttribute(node, XML_DTD.sOrientation, orientation != 0 ? XML_DTD.sAntiClockwise : XML_DTD.sClockwise);
    return true;
}

// Code 5 gives the number 0x80040064 + 50 = 0x80040096, the fifth message and severity 1. The
// bound 11 is the length of the message table, and the range test keeps the index from 0 to 10.
std::optional<XMLErrorEntry> GetXMLError(int16_t code) {
    if (code < 1 || code > 11) return std::nullopt;
    return XMLErrorEntry{kXmlErrorBase + 10 * code, kXmlErrorMessages[code - 1],
                         static_cast<int16_t>(code == 1 ? 2 : 1)};
}

// The severity travels only as the leading digit of the description: an error of code 1 starts
// with "2: XML file contains incorrect data".
void RaiseXMLError(const XMLErrorEntry& entry, const std::string& detail) {
    throw AutomationError(entry.Number, "", std::to_string(entry.Severity) + ": " + entry.Message + " " + detail);
}

void RaiseMissingData(const Variant& name, const Variant& what) {
    // The row is dereferenced without a test, which holds as long as the code stays within the
    // range GetXMLError accepts.
    RaiseXMLError(*GetXMLError(kMissingDataCode),
                  "Object " + name.ToText() + " does not have " + what.ToText() + "data");
}

std::string ErrorContext(std::string_view procedure, std::optional<std::string_view> step) {
    std::string context = "XML_IO::";
    context += procedure;
    if (!step) return context;
    context += '(';
    context += *step;
    context += ')';
    return context;
}

}  // namespace XML_IO

namespace XML_Utilities {

// TryOr turns a failure inside, such as one from parsing, into nothing, so callers need to test
// the result but not catch.
std::shared_ptr<XmlNodeObject> NodeFromVariant(const Variant& value) {
    return TryOr(std::shared_ptr<XmlNodeObject>(), [&]() -> std::shared_ptr<XmlNodeObject> {
        if (value.IsObject()) {
            auto node = InterfaceCast<XmlNodeObject>(value.ToObject());
            // A failed cast gives nothing and a node that is not a document is handed back as it
            // is; only a document goes on to its first child.
            if (!node || node->Node.type() != pugi::node_document) return node;
            if (!node->Node.first_child()) return nullptr;
            return std::make_shared<XmlNodeObject>(node->Owner, node->Node.first_child());
        }
        if (value.Type() != VariantType::String) return nullptr;
        auto document = ParseXml(value.ToText());
        if (!document || !document->first_child()) return nullptr;
        // The new object takes the parsed document along as its owner. A pugixml node is just a
        // handle into its document, so it would dangle once the local pointer went. The first
        // child is taken whatever its kind; no search is made for an element.
        return std::make_shared<XmlNodeObject>(document, document->first_child());
    });
}

}  // namespace XML_Utilities
