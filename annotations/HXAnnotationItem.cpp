#include "annotations/HXAnnotationItem.h"

#include <algorithm>

#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "annotations/AttachData.h"
#include "annotations/HXAnnotationAssembly.h"
#include "core/HXContext.h"
#include "core/NestingLimit.h"
#include "core/ProxyUtilities.h"
#include "platform/automation/TextCase.h"
#include "platform/automation/ErrorTrap.h"
#include "platform/automation/ScopeGuard.h"
#include "platform/trace/TraceLog.h"
#include "xml/XML_IO.h"
#include "xml/XmlOperationHandlers.h"
#include "xml/XmlPrimitiveModifier.h"
#include "xml/XmlPrimitiveWriters.h"
#include "xml/XmlProxyState.h"
#include "xml/XmlReaders.h"

namespace {

constexpr const char* kClass = "HXAnnotationItem";
constexpr const char* kDefaultCategory = "Default";

// Only a spelled-out false leaves the flag alone; any other text sets it.
bool MarksUp(const std::string& text) {
    const std::string trimmed = TrimBlanks(text);
    return !trimmed.empty() && ToLowerAscii(trimmed) != "false";
}

std::shared_ptr<IHXDwgApp> ApplicationOf(const std::shared_ptr<IRuzObject>& object) {
    return QueryInterface<IHXDwgApp>(RuzRequire(object->Application()).dbserver());
}

}  // namespace

bool HXAnnotationItem::MarkUp() {
    const Variant flag = Read("MarkUp");
    const bool markUp = !flag.IsEmpty() && flag.ToBoolean();
    TraceLog::Instance().Trace(std::string("The val of get is ") + XML_IO::BooleanToXML(markUp));
    return markUp;
}

void HXAnnotationItem::SetMarkUp(bool markUp) {
    if (!HasSet()) return;
    TraceLog::Instance().Trace(std::string("The val of LET is ") + XML_IO::BooleanToXML(markUp));
    Write("MarkUp", Variant(markUp));
}

void HXAnnotationItem::ChangeServerId(const std::string& newId, HXContext& context) {
    constexpr char kContext[] = "HXAnnotationItem::ChangeServerId";
    TrapWith(
        false,
        [&] {
            const std::string old = Read("ServerId").ToText();
            if (newId == old) return true;
            // The path is read before anything changes: a failing read must not leave the item
            // carrying a reference its drawing's map does not know.
            const std::string path = newId.empty() ? std::string() : ProxyUtilities::RUZPath(RUZobject());
            if (!old.empty()) context.RemoveItemFromDocumentMap(old);
            Write("ServerId", Variant(newId));
            if (!newId.empty() && !context.AddItemToDocumentMap(newId, path))
                throw AutomationError(AutomationErrors::LibraryError, kClass,
                                      "Failed to change server id " + old + " to " + newId);
            return true;
        },
        [&](const AutomationError& error) {
            ReportTrappedError(error, kContext);
            // The report names the procedure; the user needs to know which item the server can no
            // longer reach.
            TraceLog::Instance().LogWarning(std::string(kContext) + ": the item of server id " + newId +
                                            " is not in its drawing's map");
        });
}

bool HXAnnotationItem::ReadState(const Variant& persistState, const Variant& contextValue) {
    bool result = false;
    Trap("HXAnnotationItem::ReadState", false, [&] {
        const auto element = XML_Utilities::NodeFromVariant(persistState);
        const pugi::xml_node node = RequireObject(element, kClass).Node;
        const auto context = QueryInterface<HXContext>(contextValue.ToObject());
        HXContext& ctx = RequireObject(context, kClass);

        ChangeServerId(XML_IO::getAttributeAsString(node, XML_DTD.sServerId), ctx);
        AttachData attach;
        attach.Initialise(ApplicationOf(RUZobject()));
        if (attach.ReadXML(node))
            ReportTrappedError(AutomationError(AutomationErrors::LibraryError, kClass, "Function not implemented"),
                               "MHXAttachData::ProcessAttach");
        if (ctx.State() == ContextState::Modify) XML_IO::ModifyGeometry(context, RUZobject(), node);
        if (ProxyType() == ProxyTypes::Arrow)
            ReportTrappedError(AutomationError(AutomationErrors::LibraryError, kClass, "Function not implemented"),
                               "HXAnnotationItem::ReadState");

        const std::string category = XML_IO::getAttributeAsString(node, XML_DTD.sCategory);
        SetCategory(category.empty() ? kDefaultCategory : category);
        if (MarksUp(XML_IO::getAttributeAsString(node, XML_DTD.sMarkUp))) SetMarkUp(true);
        result = true;
        ReadParts(*element, context);
        return true;
    });
    return result;
}

// Each part is handled as its own message element of the same kind as the one that brought it, inside
// the handler of the item that holds it. Parts nested beyond the limit are refused whole, so a message
// nested without end is reported once instead of exhausting the stack.
void HXAnnotationItem::ReadParts(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) {
    const pugi::xml_node parts = element.Node.child(XML_DTD.sParts);
    if (!parts) return;
    const size_t depth = context->PartsDepth();
    if (depth + 1 >= kMaxNestingLevels)
        XML_IO::RaiseXMLError(*XML_IO::GetXMLError(XML_IO::kObjectNotFoundCode),
                              "Parts nested deeper than " + std::to_string(kMaxNestingLevels) + " levels in ServerId = " +
                                  ServerId());
    context->SetPartsDepth(depth + 1);
    ScopeGuard back([&] { context->SetPartsDepth(depth); });
    for (pugi::xml_node child = XML_IO::FirstChildElement(parts); child; child = XML_IO::NextSiblingElement(child)) {
        const auto part = std::make_shared<XmlNodeObject>(element.Owner, child);
        switch (context->State()) {
        case ContextState::Construct: XML_IO::OnConstruct(context, part); break;
        case ContextState::Modify: XML_IO::OnModify(context, part); break;
        case ContextState::Delete: XML_IO::OnDelete(context, part); break;
        default: break;
        }
    }
}

bool HXAnnotationItem::WriteState(Variant& persistState, bool recurse) {
    std::string step = "Get XML node";
    return TrapWith(
        false,
        [&] {
            const auto element = XML_IO::XMLDomNodeFromVariant(persistState, XML_DTD.sAnnotationElement);
            const pugi::xml_node node = RequireObject(element, kClass).Node;
            step = "Write server and client ids";
            XML_IO::AddReferenceAttribute(node, ProxyUtilities::RUZPath(RUZobject()), ServerId());
            const std::string category = Category();
            if (!category.empty()) {
                step = "Set category";
                XML_IO::SetAttribute(node, XML_DTD.sCategory, category);
            }
            if (MarkUp()) XML_IO::SetAttribute(node, XML_DTD.sMarkUp, XML_IO::BooleanToXML(true));
            step = "Initialise attach data";
            AttachData attach;
            attach.Initialise(ApplicationOf(RUZobject()));
            if (attach.GetAssemblyRef(RUZobject())) {
                step = "WriteAssemblyRefEx";
                attach.WriteXML(node);
            }
            step = "WritePrimitive";
            XML_IO::WritePrimitive(node, std::static_pointer_cast<IHXAnnotationItem>(shared_from_this()), attach.Transform);
            step = "Write sub class";
            WriteSubClass(node);
            WriteParts(*element, recurse);
            XML_IO::VariantToXMLText(element, persistState);
            return true;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, "HXAnnotationItem::WriteState - " + step); });
}

void HXAnnotationItem::WriteSubClass(pugi::xml_node element) {
    const int32_t type = ProxyType();
    if (type != ProxyTypes::AnnotationItem && type != ProxyTypes::HoldCloud && type != ProxyTypes::Arrow) return;
    pugi::xml_node subClass = XML_IO::AddElement(element, XML_DTD.sSubClass);
    if (type == ProxyTypes::Arrow)
        throw AutomationError(AutomationErrors::LibraryError, kClass, "Function not implemented");
    if (type == ProxyTypes::HoldCloud)
        XML_IO::AddElement(subClass, XML_DTD.sHoldCloud);
    else if (RUZobject()->Type() == ruzSymbol2d)
        XML_IO::AddElement(subClass, XML_DTD.sSymbol);
}

// Each annotation writes itself into the one `Parts` element, which appears only with a first one.
void HXAnnotationItem::WriteParts(const XmlNodeObject& element, bool recurse) {
    if (!recurse) return;
    HXAnnotationAssembly assembly;
    assembly.Initialise(RUZobject());
    auto part = assembly.NextItem();
    if (!part) return;
    const auto parts = std::make_shared<XmlNodeObject>(element.Owner, XML_IO::AddElement(element.Node, XML_DTD.sParts));
    for (; part; part = assembly.NextItem()) {
        Variant target{ObjectPtr(parts)};
        XML_IO::WriteProxyXML(target, part, recurse);
    }
}
