// Fuzz target: any bytes as one element of the state format, handed to each reader that builds or
// changes an engine object: the construct handler (which builds the object and lets its proxy read
// the element), the modify handler of a reply (which finds the object or builds it), and the
// geometry modifier on every item of a fresh drawing.

#include <cstdint>
#include <string>

#include "messages/XmlOperationHandlers.h"
#include "tests/support/ServerDrawing.h"
#include "xml/XmlDom.h"
#include "xml/XmlPrimitiveModifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const XmlDocumentPtr document = ParseXml(std::string(reinterpret_cast<const char*>(data), size));
    if (!document) return 0;
    const auto element = std::make_shared<XmlNodeObject>(document, document->document_element());
    ServerDrawing drawing;
    const auto construct = drawing.app->Pump().NewContext(Variant(std::string("71")), Variant(std::string("2")), Variant::Null());
    XML_IO::OnConstruct(construct, element);
    const auto reply = drawing.app->Pump().NewContext(Variant(std::string("71")), Variant(std::string("2")),
                                               Variant(drawing.app->Workspace()->SessionID()));
    XML_IO::OnModify(reply, element);
    for (const auto& item : drawing.items) XML_IO::ModifyGeometry(construct, item, element->Node);
    return 0;
}
