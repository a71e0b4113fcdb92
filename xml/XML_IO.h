#pragma once
// The shared helpers of the XML state format: how elements are added and attributes set (an empty
// value is not written unless forced), how numbers become attribute text and back (always through
// the client library's number formatter, never the machine's locale), how Booleans are written
// ("True"/"False"), and the table of XML errors with the error they raise. Every writer, reader and
// proxy state operation goes through these.
//
// The module state (application object, number formatter) is set once by Initialise from the
// application object's start-up, before any XML is written or read. Only AddElement traps its
// failures; the rest let them pass to the caller.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "foundation/automation/Variant.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XmlDom.h"

class IHXDwgApp;
class IHXCTGlobals;

namespace XML_IO {

/// One row of the XML error table, as GetXMLError hands it to RaiseXMLError.
struct XMLErrorEntry {
    int32_t Number = 0;    ///< 0x80040064 + 10 x code
    std::string Message;
    int16_t Severity = 0;  ///< 2 for code 1, 1 for the others
};

/// Keeps the application object and makes the number formatter; again replaces both.
void Initialise(const std::shared_ptr<IHXDwgApp>& application);
/// The application object given to Initialise; nothing before or after it is gone.
std::shared_ptr<IHXDwgApp> Application();
/// The number formatter; fails when Initialise has not run.
IHXCTGlobals& NumberFormatter();

std::string XMLWriteDbl(double value);
double XMLReadDbl(const std::string& text);
/// A text read as a real number by the formatter; any other value unchanged.
Variant VariantToDouble(const Variant& value);
std::string BooleanToXML(bool value);

/// Appends an element to a document (as its root) or to an element (as its last child). Reports a
/// failure (a second root, a node that holds no elements, nothing) and gives nothing.
pugi::xml_node AddElement(pugi::xml_node parent, const std::string& name);
/// Writes or replaces an attribute; an empty value is written only when forced. True when written.
bool SetAttribute(pugi::xml_node node, const std::string& name, const std::string& value, bool force = false);
/// Writes a value's text: numbers of the real kinds through the formatter, Booleans as "True"/
/// "False". Empty and Null write nothing and give False.
bool AddVariantAttribute(pugi::xml_node node, const std::string& name, const Variant& value);
bool AddVariantAttributeAlways(pugi::xml_node node, const std::string& name, const Variant& value);
/// "ServerReference" when the server id is known, else "ClientId" when that is; never both.
bool AddReferenceAttribute(pugi::xml_node node, const std::string& clientId, const std::string& serverId);
bool WritePoint(pugi::xml_node element, const std::string& xName, double x, const std::string& yName, double y);
bool WriteDouble(pugi::xml_node node, const std::string& name, double value);
/// "Orientation" = "anticlockwise" for any value but 0, "clockwise" for 0.
bool WriteOrientation(pugi::xml_node node, int32_t orientation);

/// The code of the error raised when a symbol file found gives no symbol.
constexpr int16_t kCannotLoadSymbolCode = 8;
/// The code of the error raised when a modify would change what kind of item or primitive it names.
constexpr int16_t kKindChangeRefused = 9;
/// The code of the error the message handlers raise for an element they cannot take.
constexpr int16_t kObjectNotFoundCode = 11;
/// The table row of a code from 1 to 11; nothing for any other code.
std::optional<XMLErrorEntry> GetXMLError(int16_t code);
/// Raises the entry's error: no source, description severity + ": " + message + " " + detail.
[[noreturn]] void RaiseXMLError(const XMLErrorEntry& entry, const std::string& detail);
/// Raises error 5 with the detail "Object " + name + " does not have " + what + "data".
[[noreturn]] void RaiseMissingData(const Variant& name, const Variant& what);

/// "XML_IO::" + procedure, then "(" + step + ")" when a step is given (even an empty one).
std::string ErrorContext(std::string_view procedure, std::optional<std::string_view> step = std::nullopt);

}  // namespace XML_IO

namespace XML_Utilities {

/// The node a variant stands for: a document's first child, a node itself, or the first child of
/// a text parsed as XML. Nothing otherwise; never fails.
std::shared_ptr<XmlNodeObject> NodeFromVariant(const Variant& value);

}  // namespace XML_Utilities
