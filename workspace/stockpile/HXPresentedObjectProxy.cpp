/*
 * Keeps the values of a presented object as texts in one array indexed by Position and, while
 * attached to an engine object, mirrors them in that object's attribute set. Gets refresh the
 * array from the set, and lets write the array and then the set, so a detached proxy works on the
 * array alone. Attach and Detach both start from Clear. ReadState and WriteState carry the values
 * from and to an XML element, partly through the setters and getters and partly straight through
 * the array.
 */
#include "workspace/stockpile/HXPresentedObjectProxy.h"

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"
#include "xml/XML_IO.h"

namespace {

constexpr char kClass[] = "HXPresentedObjectProxy";
// Given to both angles at construction. Clear empties them instead, so after Attach or Detach a
// copy not yet refreshed holds empty text, not "0".
constexpr char kInitialAngle[] = "0";

using Proxy = HXPresentedObjectProxy;

// The values written after the reference, in the order of the element's attributes. All but
// "Preceded" are read into the own copy only.
struct LinkAttribute {
    const char* Name;
    Proxy::Position Item;
};
// ReadAttribute looks names up here and WriteState writes every row, so a row added here is both
// read and written, and moving one changes the order of the written attributes.
const LinkAttribute kLinkAttributes[] = {
    {"MapReference", Proxy::kMapReference},    {"MapSymbol", Proxy::kMapSymbol},
    {"StartLink", Proxy::kStartLink},          {"EndLink", Proxy::kEndLink},
    {XML_DTD.sStartAngle, Proxy::kStartAngle}, {XML_DTD.sEndAngle, Proxy::kEndAngle},
    {"StartPosition", Proxy::kStartPosition},  {"EndPosition", Proxy::kEndPosition},
    {"Connections", Proxy::kConnections},      {"Preceded", Proxy::kPreceded},
    {"Succeeded", Proxy::kSucceeded},
};

// The values Clear empties; the display name, server location, positions and sequence stay.
const Proxy::Position kClearedByClear[] = {
    Proxy::kServerId,      Proxy::kClientId,     Proxy::kName,      Proxy::kType,       Proxy::kData,
    Proxy::kDefaultSymbol, Proxy::kStartLink,    Proxy::kEndLink,   Proxy::kStartAngle, Proxy::kEndAngle,
    Proxy::kConnections,   Proxy::kMapReference, Proxy::kMapSymbol,
};

// For example, "get" and "ServerLocation" give "get HXPresentedObjectProxy::ServerLocation".
std::string Context(std::string_view word, std::string_view procedure) {
    return std::string(word) + " " + kClass + "::" + std::string(procedure);
}

// The node a state argument holds: an element, or a document's element, handed over as an object.
pugi::xml_node NodeOf(const Variant& state) {
    auto node = InterfaceCast<XmlNodeObject>(state.ToObject());
    if (!node) throw AutomationError(AutomationErrors::TypeMismatch, kClass, "Type mismatch");
    return node->Node;
}

// One leading "(" and then one trailing ")" go: the server writes some types in parentheses.
std::string WithoutParentheses(std::string type) {
    // The two ends are checked independently: "(A)" and "A)" both give "A", while "((A))" gives
    // "(A)". A lone "(" is empty after the first step, which is why the second tests for empty
    // again.
    if (!type.empty() && type.front() == '(') type.erase(0, 1);
    if (!type.empty() && type.back() == ')') type.pop_back();
    return type;
}

}  // namespace

HXPresentedObjectProxy::HXPresentedObjectProxy() {
    values_[kStartAngle] = kInitialAngle;
    values_[kEndAngle] = kInitialAngle;
}

std::string HXPresentedObjectProxy::MirroredGet(Position position) {
    // While attached the set wins, and its value replaces the own copy. If the read fails, the
    // copy keeps its old value and the failure passes to the caller.
    if (attributes_) values_[position] = HXCnst::AttributeAt(attributes_, position)->Value().ToText();
    return values_[position];
}

void HXPresentedObjectProxy::MirroredLet(Position position, const std::string& value) {
    // The copy is written first, so it holds the new value even if the set then refuses it; the
    // next successful get while attached brings the set's value back.
    values_[position] = value;
    if (attributes_) HXCnst::AttributeAt(attributes_, position)->SetValue(Variant(value));
}

// A failed read gives empty text, which a caller cannot tell from an empty value. Exists, for one,
// answers false in both cases.
std::string HXPresentedObjectProxy::TrappedGet(Position position, std::string_view procedure) {
    return Trap([&] { return Context("get", procedure); }, std::string(), [&] { return MirroredGet(position); });
}

// A failure stops here and the caller is not told, so a sequence of setters goes on after one of
// them fails. With reportValue the refused value is added to the report, as in " RHS = 45".
void HXPresentedObjectProxy::TrappedLet(Position position, const std::string& value, std::string_view word,
                                        std::string_view procedure, bool reportValue) {
    TrapWith(
        false,
        [&] {
            MirroredLet(position, value);
            return true;
        },
        [&](const AutomationError& error) {
            if (reportValue)
                ReportTrappedError(error, Context(word, procedure), " RHS = " + value);
            else
                ReportTrappedError(error, Context(word, procedure));
        });
}

bool HXPresentedObjectProxy::Attach(const std::shared_ptr<IRuzObject>& object) {
    // Clearing first keeps the former object's values from showing through the new one. With a
    // null object the proxy simply ends up detached, and the result is false.
    Clear();
    object_ = object;
    if (!object) return false;
    attributes_ = HXCnst::GetAttributeSet(object, HXCnst::kPresentedObjectSet);
    // An object without the set gets one here, so attaching can change the engine object. The
    // result is true even if no set comes back; IsValid tells that case apart.
    if (!attributes_) attributes_ = HXCnst::CreatePresentedObjectAttributeSet(object);
    return true;
}

bool HXPresentedObjectProxy::Detach() {
    Clear();
    return true;
}

void HXPresentedObjectProxy::Clear() {
    // The array is emptied directly, not through MirroredLet, so the engine object's set keeps its
    // values when the proxy lets go of it.
    for (Position position : kClearedByClear) values_[position].clear();
    object_.reset();
    attributes_.reset();
}

// Only an object without its attribute set is invalid; a proxy with no object at all counts as
// valid.
bool HXPresentedObjectProxy::IsValid() { return !(object_ && !attributes_); }

bool HXPresentedObjectProxy::Exists() { return !ServerId().empty(); }

int32_t HXPresentedObjectProxy::ProxyType() { return ProxyTypes::PresentedObject; }

std::shared_ptr<IRuzObject> HXPresentedObjectProxy::RUZobject() { return object_; }

bool HXPresentedObjectProxy::ReadState(const Variant& persistState, const Variant&) { return ReadState(persistState); }

bool HXPresentedObjectProxy::ReadState(const Variant& persistState) {
    XmlDocumentPtr document;  // keeps a parsed text's element alive
    pugi::xml_node element;
    if (persistState.Type() == VariantType::String) {
        document = ParseXml(persistState.ToText());
        // The search covers the whole tree and takes the first match, so the element may lie below
        // other elements.
        if (document)
            element = document->find_node([](const pugi::xml_node& node) {
                return node.type() == pugi::node_element &&
                       std::string_view(node.name()) == XML_DTD.sPresentedObjectReference;
            });
        // Reached both when the text does not parse and when it parses but holds no such element.
        if (!element)
            throw AutomationError(AutomationErrors::LibraryError, kClass,
                                  "The state holds no PresentedObjectReference element");
    } else {
        // An element handed over directly is taken as it is; its name is not checked.
        element = NodeOf(persistState);
    }
    // Nothing is cleared beforehand: a value whose attribute is missing from the element stays as
    // it was.
    for (const pugi::xml_attribute& attribute : element.attributes())
        ReadAttribute(attribute.name(), attribute.value());
    return true;
}

// Names compare exactly. A value that only the own copy takes leaves the engine object's set as it
// was, so a later get on an attached proxy gives the set's value again.
void HXPresentedObjectProxy::ReadAttribute(const std::string& name, const std::string& value) {
    if (name == XML_DTD.sServerId) {
        SetServerIdOnly(value);
        // The location belongs to the server id and is taken anew from the object's workspace. On
        // a detached proxy it becomes empty.
        SetServerLocation(GetWorkSpaceId(object_));
        return;
    }
    if (name == XML_DTD.sName) return SetObjectName(value);
    if (name == XML_DTD.sType) return SetObjectType(value);
    if (name == XML_DTD.sDisplayName) return SetObjectDisplayName(value);
    if (name == XML_DTD.sDefaultSymbol) return SetDefaultSymbol(value);
    // A name that is not in the table either is ignored, so an element with further attributes
    // still reads.
    for (const LinkAttribute& link : kLinkAttributes) {
        if (name != link.Name) continue;
        if (link.Item == kPreceded) return SetObjectPreceded(value);
        values_[link.Item] = value;
        return;
    }
}

// A text argument gets the element's XML appended; otherwise the argument must hold a node, and
// the element is added below it, leaving the argument itself unchanged. Failures to obtain that
// node pass to the caller.
bool HXPresentedObjectProxy::WriteState(Variant& persistState, bool) {
    const bool asText = persistState.Type() == VariantType::String;
    XmlDocumentPtr document = asText ? NewXmlDocument() : nullptr;
    const pugi::xml_node parent = asText ? pugi::xml_node(*document) : NodeOf(persistState);

    const pugi::xml_node element = XML_IO::AddElement(parent, XML_DTD.sPresentedObjectReference);
    XML_IO::SetAttribute(element, XML_DTD.sName, ObjectName());
    // The parentheses go only from the written text; the stored type keeps them.
    XML_IO::SetAttribute(element, XML_DTD.sType, WithoutParentheses(ObjectType()));
    XML_IO::AddReferenceAttribute(element, ClientId(), ServerId());
    XML_IO::SetAttribute(element, XML_DTD.sDefaultSymbol, DefaultSymbol());
    // These come from the array without asking the set, so values that ReadAttribute put only
    // there are written out again. Calling the getters here would replace them with the set's
    // values on an attached proxy.
    for (const LinkAttribute& link : kLinkAttributes) XML_IO::SetAttribute(element, link.Name, values_[link.Item]);

    // Earlier text is kept in front: two calls with the same argument leave two elements one after
    // the other.
    if (asText) persistState = Variant(persistState.ToText() + XmlText(*document));
    return true;
}

std::string HXPresentedObjectProxy::ServerId() { return TrappedGet(kServerId, "IHXPresentedObject_ServerId"); }

void HXPresentedObjectProxy::SetServerId(const std::string& serverId) {
    TrapStep([] { return Context("let", "IHXPresentedObject_ServerId"); }, [&] {
        // Uses MirroredLet and not SetServerIdOnly, whose own trap would swallow a failure; this
        // way a refused id also leaves the location untouched.
        MirroredLet(kServerId, serverId);
        SetServerLocation(GetWorkSpaceId(object_));
    });
}

// Changes the id without touching the location, for callers that set the location themselves or
// mean to keep it.
void HXPresentedObjectProxy::SetServerIdOnly(const std::string& serverId) {
    TrappedLet(kServerId, serverId, "let", "ServerId");
}

std::string HXPresentedObjectProxy::ServerLocation() { return TrappedGet(kServerLocation, "ServerLocation"); }

void HXPresentedObjectProxy::SetServerLocation(const std::string& location) {
    TrappedLet(kServerLocation, location, "Let", "ServerLocation");
}

std::string HXPresentedObjectProxy::ClientId() { return TrappedGet(kClientId, "IHXPresentedObject_ClientId"); }

void HXPresentedObjectProxy::SetClientId(const std::string& clientId) {
    TrappedLet(kClientId, clientId, "Let", "IHXPresentedObject_ClientId");
}

std::string HXPresentedObjectProxy::ObjectName() { return TrappedGet(kName, "IHXPresentedObject_ObjectName"); }

void HXPresentedObjectProxy::SetObjectName(const std::string& name) {
    TrappedLet(kName, name, "let", "IHXPresentedObject_ObjectName");
}

std::string HXPresentedObjectProxy::ObjectData() { return TrappedGet(kData, "IHXPresentedObject_ObjectData"); }

void HXPresentedObjectProxy::SetObjectData(const std::string& data) {
    TrappedLet(kData, data, "let", "IHXPresentedObject_ObjectData");
}

// Not trapped: while attached, a failed read passes to the caller, unlike those of the ids, name,
// data and location. The getters further down behave the same way.
std::string HXPresentedObjectProxy::ObjectType() { return MirroredGet(kType); }

void HXPresentedObjectProxy::SetObjectType(const std::string& type) {
    TrappedLet(kType, type, "let", "IHXPresentedObject_ObjectType", true);
}

std::string HXPresentedObjectProxy::DefaultSymbol() { return MirroredGet(kDefaultSymbol); }

// Not trapped either, so a refused symbol ends a running ReadState, and in AssignmentOperator it
// is caught by that method's trap.
void HXPresentedObjectProxy::SetDefaultSymbol(const std::string& symbol) { MirroredLet(kDefaultSymbol, symbol); }

std::string HXPresentedObjectProxy::ObjectDisplayName() { return MirroredGet(kDisplayName); }

void HXPresentedObjectProxy::SetObjectDisplayName(const std::string& name) {
    TrappedLet(kDisplayName, name, "let", "IHXPresentedObject_ObjectDisplayName", true);
}

std::string HXPresentedObjectProxy::ObjectStartLink() { return MirroredGet(kStartLink); }

void HXPresentedObjectProxy::SetObjectStartLink(const std::string& link) {
    TrappedLet(kStartLink, link, "let", "IHXPresentedObject_ObjectStartLink", true);
}

std::string HXPresentedObjectProxy::ObjectEndLink() { return MirroredGet(kEndLink); }

void HXPresentedObjectProxy::SetObjectEndLink(const std::string& link) {
    TrappedLet(kEndLink, link, "let", "IHXPresentedObject_ObjectEndLink", true);
}

std::string HXPresentedObjectProxy::ObjectStartAngle() { return MirroredGet(kStartAngle); }

// The angle is stored as the text given; nothing here checks that it is a number.
void HXPresentedObjectProxy::SetObjectStartAngle(const std::string& angle) {
    TrappedLet(kStartAngle, angle, "let", "IHXPresentedObject_ObjectStartAngle", true);
}

std::string HXPresentedObjectProxy::ObjectEndAngle() { return MirroredGet(kEndAngle); }

void HXPresentedObjectProxy::SetObjectEndAngle(const std::string& angle) {
    TrappedLet(kEndAngle, angle, "let", "IHXPresentedObject_ObjectEndAngle", true);
}

std::string HXPresentedObjectProxy::ObjectConnections() { return MirroredGet(kConnections); }

void HXPresentedObjectProxy::SetObjectConnections(const std::string& connections) {
    TrappedLet(kConnections, connections, "let", "IHXPresentedObject_ObjectConnections", true);
}

std::string HXPresentedObjectProxy::ObjectPreceded() { return MirroredGet(kPreceded); }

// ReadAttribute comes through here, so a refused value is reported and the remaining attributes
// are still read.
void HXPresentedObjectProxy::SetObjectPreceded(const std::string& preceded) {
    TrappedLet(kPreceded, preceded, "let", "IHXPresentedObject_ObjectPreceded", true);
}

std::string HXPresentedObjectProxy::ObjectSucceeded() { return MirroredGet(kSucceeded); }

void HXPresentedObjectProxy::SetObjectSucceeded(const std::string& succeeded) {
    TrappedLet(kSucceeded, succeeded, "let", "IHXPresentedObject_ObjectSucceeded", true);
}

std::string HXPresentedObjectProxy::ObjectMapReference() { return MirroredGet(kMapReference); }

void HXPresentedObjectProxy::SetObjectMapReference(const std::string& reference) {
    TrappedLet(kMapReference, reference, "let", "IHXPresentedObject_ObjectMapReference", true);
}

std::string HXPresentedObjectProxy::ObjectMapSymbol() { return MirroredGet(kMapSymbol); }

void HXPresentedObjectProxy::SetObjectMapSymbol(const std::string& symbol) {
    TrappedLet(kMapSymbol, symbol, "let", "IHXPresentedObject_ObjectMapSymbol", true);
}

// Clear spares the positions, so after Detach the last known one still comes back, whereas the
// start link comes back empty.
std::string HXPresentedObjectProxy::ObjectStartPosition() { return MirroredGet(kStartPosition); }

void HXPresentedObjectProxy::SetObjectStartPosition(const std::string& position) {
    TrappedLet(kStartPosition, position, "let", "IHXPresentedObject_ObjectStartPosition", true);
}

std::string HXPresentedObjectProxy::ObjectEndPosition() { return MirroredGet(kEndPosition); }

void HXPresentedObjectProxy::SetObjectEndPosition(const std::string& position) {
    TrappedLet(kEndPosition, position, "let", "IHXPresentedObject_ObjectEndPosition", true);
}

void HXPresentedObjectProxy::OnPaste() {
    TrapWith(
        false,
        [&] {
            // A pasted object must not pass for its source, so what identifies it is emptied, in
            // the engine object's set as well when attached; afterwards Exists is false. Type,
            // data, symbol and links stay. Each setter traps its own failure, so one refused value
            // does not stop the others.
            SetClientId("");
            SetServerIdOnly("");
            SetServerLocation("");
            SetObjectName("");
            return true;
        },
        [](const AutomationError& error) {
            TraceLog::Instance().ReportError(error.Source(), "Not Implemented", error.HelpFile(), error.HelpContext(),
                                             error.Number(), "IHXPresentedObject_OnPaste");
        });
}

std::shared_ptr<IHXPresentedObject> HXPresentedObjectProxy::OnDelete() {
    return Trap("IHXPresentedObject_OnDelete", std::shared_ptr<IHXPresentedObject>(), [&] {
        // The copy is never attached here, so it holds its values itself and does not depend on
        // the engine object. It carries just the six values AssignmentOperator copies; its angles,
        // for example, are the initial "0". A failure gives null.
        auto copy = std::make_shared<HXPresentedObjectProxy>();
        copy->AssignmentOperator(shared_from_this());
        return std::shared_ptr<IHXPresentedObject>(copy);
    });
}

std::shared_ptr<IHXPresentedObject> HXPresentedObjectProxy::AssignmentOperator(
    const std::shared_ptr<IHXPresentedObject>& other) {
    // A null source empties the six values. Otherwise they are read through the source's getters
    // and, when this proxy is attached, written to its set too. A getter that throws ends the
    // copying there, leaving the later values as they were, and the proxy is still returned.
    TrapStep("HXPresentedObjectProxy::AssignmentOperator", [&] {
        SetClientId(other ? other->ClientId() : "");
        // The location is not copied and stays as it was, which SetServerId would not allow.
        SetServerIdOnly(other ? other->ServerId() : "");
        SetObjectName(other ? other->ObjectName() : "");
        SetObjectType(other ? other->ObjectType() : "");
        SetObjectData(other ? other->ObjectData() : "");
        SetDefaultSymbol(other ? other->DefaultSymbol() : "");
    });
    return shared_from_this();
}

std::string HXPresentedObjectProxy::NewClientIdFor(const std::shared_ptr<IRuzObject>& item) {
    // An item whose path is "P" gets "P!Represents", so the id is only as unique as the path.
    return ProxyUtilities::RUZPath(item) + "!Represents";
}

std::string HXPresentedObjectProxy::GetWorkSpaceId(const std::shared_ptr<IRuzObject>& object) {
    return Trap("GetWorkSpaceId", std::string(), [&] {
        // No object is an ordinary case for a detached proxy and gives empty text without a
        // report.
        if (!object) return std::string();
        auto application = ProxyUtilities::DwgAppOf(object);
        // A missing application counts as a failure and is trapped, while an application without a
        // workspace quietly gives empty text.
        auto workspace = RequireObject(application, kClass).WorkSpace();
        return workspace ? workspace->Workspace() : std::string();
    });
}
