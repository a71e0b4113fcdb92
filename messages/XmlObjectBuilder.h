#pragma once
// Bringing into being what the server announces and the drawing lacks: the engine object an object
// element describes and the proxy that stands for it. ProxyTypeFromXML tells the kind from the
// element (its tag and the first child of its `SubClass`); ConstructObjectFromXML makes the engine
// object of that kind (a document, a connector, a smart label, or the graphic of its `Primitive`,
// XmlPrimitiveBuilder.h) and asks the application's proxy factory for the proxy. The server
// operation handlers call them and then let the proxy read the rest of the element.
//
// Failures are reported with the context "XML_IO::<procedure>"; what was made before one stays on
// the drawing.

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/library/IHXObject.h"

class HXContext;

namespace XML_IO {

/// Kind texts that travel with some items into IHXAnnotationItem::SetType, and decide whether their
/// auxiliary text does too. Compared exactly; the server and stored drawings use them: do not
/// change them.
inline constexpr const char* kPipeType = "Pipe";                  ///< a connector that is part of a pipe
inline constexpr const char* kBubblesType = "Bubbles";            ///< equipment drawn as bubbles
inline constexpr const char* kSubflowsheetType = "Subflowsheet";  ///< a sheet connector to a sub-flowsheet

/// The proxy type the object element describes: 0 for "Document", 1 for an "AnnotationElement"
/// whose `SubClass` names no kind (or is missing or empty), the kind's number when it names one, -1
/// for any other element or kind. For connectors and equipment `typeText` becomes the element's
/// `Type` ("" without one) and `auxText` the pipe, sheet connector or bubble code where the kind
/// carries one; otherwise neither is touched. A failure is reported and gives -1.
int32_t ProxyTypeFromXML(pugi::xml_node element, std::string& typeText, std::string& auxText);

/// Makes the engine object of the element's kind and its proxy through the factory of the
/// context's application: a new document (then the context's document and sheet), a connector or a
/// smart label on the context's sheet, or the graphic of the element's `Primitive` (no object
/// without one). Connectors and equipment get their kind and auxiliary texts. Gives the proxy, or
/// nothing when the factory makes none; a failure is reported and gives the proxy made so far.
std::shared_ptr<IHXObject> ConstructObjectFromXML(const std::shared_ptr<HXContext>& context, pugi::xml_node element);

}  // namespace XML_IO
