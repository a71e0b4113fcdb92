#include "messages/XmlObjectBuilder.h"

#include <string_view>
#include <utility>

#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "core/HXContext.h"
#include "core/ProxyKinds.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"
#include "xml/XmlPrimitiveBuilder.h"
#include "xml/XmlReaders.h"

namespace XML_IO {

namespace {

// A bubble's code is the three characters before the four-character extension of its symbol file:
// "B01" of "...B01.sym".
constexpr size_t kBubbleCodeLength = 3;
constexpr size_t kBubbleCodeFromEnd = kBubbleCodeLength + 4;

// The element's `Type`, "" without one.
std::string TypeAttribute(pugi::xml_node element) { return element.attribute(XML_DTD.sType).value(); }

void ReadConnectorTexts(pugi::xml_node element, std::string& typeText, std::string& auxText) {
    typeText = TypeAttribute(element);
    if (typeText != kPipeType) return;
    if (const auto pipe = element.attribute(XML_DTD.sPipe)) auxText = pipe.value();
}

void ReadEquipmentTexts(pugi::xml_node element, std::string& typeText, std::string& auxText) {
    typeText = TypeAttribute(element);
    if (typeText != kBubblesType) {
        if (const auto sheetConnector = element.attribute(XML_DTD.sSheetConnector)) {
            typeText = kSubflowsheetType;
            auxText = sheetConnector.value();
        }
        return;
    }
    const std::string_view reference = element.attribute(XML_DTD.sSymbolReference).value();
    if (reference.size() >= kBubbleCodeFromEnd)
        auxText = reference.substr(reference.size() - kBubbleCodeFromEnd, kBubbleCodeLength);
}

// The kinds a `SubClass` names, their proxy types and how their texts are read (none for most).
struct SubClassKind {
    const char* Name;
    int32_t Type;
    void (*ReadTexts)(pugi::xml_node element, std::string& typeText, std::string& auxText);
};
constexpr SubClassKind kSubClassKinds[] = {
    {XML_DTD.sConnector, ProxyTypes::Connector, ReadConnectorTexts},
    {XML_DTD.sEquipmentAnnotation, ProxyTypes::EquipmentItem, ReadEquipmentTexts},
    {XML_DTD.sLabel, ProxyTypes::Label, nullptr},
    {XML_DTD.sConnectorFeature, ProxyTypes::ConnectorFeature, nullptr},
    {XML_DTD.sHoldCloud, ProxyTypes::HoldCloud, nullptr},
    {XML_DTD.sArrow, ProxyTypes::Arrow, nullptr},
    {XML_DTD.sSymbol, ProxyTypes::AnnotationItem, nullptr},
    {XML_DTD.sSheetConnector, ProxyTypes::SheetConnector, nullptr},
};

// An element without a `SubClass` is a plain symbol; one that names no known kind has no type.
int32_t AnnotationType(pugi::xml_node element, std::string& typeText, std::string& auxText) {
    const pugi::xml_node subClass = element.child(XML_DTD.sSubClass);
    const pugi::xml_node named = subClass ? FirstChildElement(subClass) : pugi::xml_node();
    if (!named) return ProxyTypes::AnnotationItem;
    const std::string_view name = named.name();
    for (const SubClassKind& kind : kSubClassKinds) {
        if (name != kind.Name) continue;
        if (kind.ReadTexts) kind.ReadTexts(element, typeText, auxText);
        return kind.Type;
    }
    return ProxyTypes::Untagged;
}

IHXAnnotationItem& RequireItem(const std::shared_ptr<IHXObject>& proxy) {
    return RequireObject(QueryInterface<IHXAnnotationItem>(proxy), "XML_IO");
}

// A new drawing: the context works on it and its active sheet from now on. The engine must not save
// it on its own account, since its contents are the server's.
// Each maker hands the proxy out as soon as it exists, so that a later failure still gives it.
void ConstructDocument(HXContext& context, IHXDwgProxyFactory& factory, std::shared_ptr<IHXObject>& proxy) {
    auto document = RuzRequire(RuzRequire(context.RUZApplication()).Documents()).Add();
    context.SetDocument(document);
    context.SetSheet(document->ActiveSheet());
    proxy = factory.InitialiseObjectAsType(document, ProxyTypes::Document);
    document->SetSaveOnClose(false);
}

void ConstructConnector(HXContext& context, IHXDwgProxyFactory& factory, const std::string& typeText,
                        const std::string& auxText, std::shared_ptr<IHXObject>& proxy) {
    auto object = RuzRequire(context.Sheet()).AddObjectByClassId(ruzConnectorClassId);
    proxy = factory.InitialiseObjectAsType(object, ProxyTypes::Connector);
    IHXAnnotationItem& item = RequireItem(proxy);
    item.SetType(typeText);
    if (typeText == kPipeType) item.SetAuxData(auxText);
}

// Everything else is drawn by its `Primitive`; the factory is asked even when there is none.
void ConstructDrawnItem(const std::shared_ptr<HXContext>& context, IHXDwgProxyFactory& factory, pugi::xml_node element,
                        int32_t type, const std::string& typeText, const std::string& auxText,
                        std::shared_ptr<IHXObject>& proxy) {
    const pugi::xml_node primitive = element.child(XML_DTD.sPrimitive);
    const auto object = primitive ? ConstructPrimitive(context, primitive) : nullptr;
    proxy = factory.InitialiseObjectAsType(object, type);
    if (!KindOf(type).HasKindTexts) return;
    IHXAnnotationItem& item = RequireItem(proxy);
    item.SetType(typeText);
    if (typeText == kSubflowsheetType || typeText == kBubblesType) item.SetAuxData(auxText);
}

}  // namespace

int32_t ProxyTypeFromXML(pugi::xml_node element, std::string& typeText, std::string& auxText) {
    return Trap("XML_IO::ProxyTypeFromXML", ProxyTypes::Untagged, [&] {
        RequireXmlNode(element);
        const std::string_view tag = element.name();
        if (tag == XML_DTD.sDocument) return ProxyTypes::Document;
        if (tag != XML_DTD.sAnnotationElement) return ProxyTypes::Untagged;
        return AnnotationType(element, typeText, auxText);
    });
}

std::shared_ptr<IHXObject> ConstructObjectFromXML(const std::shared_ptr<HXContext>& context, pugi::xml_node element) {
    std::shared_ptr<IHXObject> proxy;
    TrapStep("XML_IO::ConstructObjectFromXML", [&] {
        std::string typeText, auxText;
        const int32_t type = ProxyTypeFromXML(element, typeText, auxText);
        HXContext& ctx = RequireObject(context, "XML_IO");
        IHXDwgProxyFactory& factory = RequireObject(RequireObject(ctx.IHXApplication(), "XML_IO").ProxyFactory());
        switch (KindOf(type).Drawn) {
            case DrawnAs::Drawing:
                ConstructDocument(ctx, factory, proxy);
                return;
            case DrawnAs::Connector:
                ConstructConnector(ctx, factory, typeText, auxText, proxy);
                return;
            case DrawnAs::SmartLabel:
                // The label's content is the label proxy's to read.
                proxy = factory.InitialiseObjectAsType(RuzRequire(ctx.Sheet()).AddObjectByClassId(ruzSmartLabelClassId),
                                                       type);
                return;
            case DrawnAs::Primitive:
                ConstructDrawnItem(context, factory, element, type, typeText, auxText, proxy);
        }
    });
    return proxy;
}

}  // namespace XML_IO
