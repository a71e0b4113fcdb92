/*
 * Reads and writes a drawing's identity, rights and flags through the attribute set found by
 * Attach, and reaches its layers, id map and host application through the engine document. Most
 * accessors test attributes_ first and answer a default without it; with it, an attribute that is
 * missing fails to the caller unless the method traps. DiagramId and Status together key the
 * drawing's id map, so ChangeServerId moves the map along with the identity, while the plain
 * setters and Represents leave the maps alone. SetReadOnly, ToggleCompare and the category methods
 * work through layer services made afresh for each call.
 */
#include "documents/HXDocument.h"

#include <array>
#include <utility>

#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "core/HXAnnotationMaps.h"
#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/LibraryServices.h"
#include "core/OperationLookups.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"
#include "layers/CLayerSvcs.h"
#include "layers/HXCategory.h"

namespace {

constexpr const char* kClass = "HXDocument";

// Positions 1 to 5 are the same in every drawing; later attributes are addressed by name, since
// older drawings had them appended in another order.
constexpr int32_t kDiagramIdPosition = 1;
constexpr int32_t kDiagramNamePosition = 2;
constexpr int32_t kDiagramTypePosition = 3;
constexpr int32_t kDocumentSetIdPosition = 4;
constexpr int32_t kSchematicIdPosition = 5;

// The rights a drawing grants, as bits of its `Privileges`; stored in drawings, so they must not
// change. Names are compared exactly.
constexpr std::array<std::pair<const char*, int32_t>, 9> kPrivilegeBits{{
    {"Author", 1},
    {"Reader", 2},
    {"Markup", 4},
    {"Print", 8},
    {"Export", 16},
    {"LockAttribute", 32},
    {"SecureAttribute", 64},
    {"CheckDocument", 128},
    {"IssueDocument", 256},
}};

// The client id a document without its set answers with.
constexpr const char* kNoClientId = "00000000";

}  // namespace

// ---- identity ----------------------------------------------------------------------------------

std::string HXDocument::SchematicId() { return attributes_ ? Attribute(kSchematicIdPosition)->Value().ToText() : ""; }
std::string HXDocument::DocumentSetId() {
    return attributes_ ? Attribute(kDocumentSetIdPosition)->Value().ToText() : "";
}
std::string HXDocument::DiagramId() { return attributes_ ? Attribute(kDiagramIdPosition)->Value().ToText() : ""; }
std::string HXDocument::DiagramName() { return attributes_ ? Attribute(kDiagramNamePosition)->Value().ToText() : ""; }
std::string HXDocument::DiagramType() { return attributes_ ? Attribute(kDiagramTypePosition)->Value().ToText() : ""; }

void HXDocument::SetDiagramType(const std::string& type) {
    if (attributes_) Attribute(kDiagramTypePosition)->SetValue(type);
}

// Stores the name and nothing more; ChangeDiagramName is the one that also saves the drawing under
// it.
void HXDocument::SetDiagramName(const std::string& name) {
    if (attributes_) Attribute(kDiagramNamePosition)->SetValue(name);
}

void HXDocument::SetDocumentSetId(const std::string& id) {
    if (attributes_) Attribute(kDocumentSetIdPosition)->SetValue(id);
}

// Writes the five identity attributes rather than comparing them; the result says whether there
// was a set to write to. Status and client id stay as they are. Nothing is trapped, so a failure
// part way leaves the earlier values written.
bool HXDocument::Represents(const std::string& schematicId, const std::string& documentSetId, int32_t diagramId,
                            const std::string& diagramName, const std::string& diagramType) {
    if (!attributes_) return false;
    Attribute(kSchematicIdPosition)->SetValue(schematicId);
    Attribute(kDocumentSetIdPosition)->SetValue(documentSetId);
    Attribute(kDiagramIdPosition)->SetValue(std::to_string(diagramId));
    Attribute(kDiagramNamePosition)->SetValue(diagramName);
    Attribute(kDiagramTypePosition)->SetValue(diagramType);
    return true;
}

// A set without a DocumentStatus attribute gives "" here instead of failing, so keys can still be
// built for such a drawing. SetStatus has no such fallback and fails to its caller.
std::string HXDocument::Status() {
    return TryOr(std::string(), [&] { return attributes_ ? Attribute("DocumentStatus")->Value().ToText() : ""; });
}

void HXDocument::SetStatus(const std::string& status) {
    if (attributes_) Attribute("DocumentStatus")->SetValue(status);
}

std::string HXDocument::ServerDocumentId() { return DiagramId(); }

std::string HXDocument::ClientId() { return attributes_ ? HXCnst::ReadValue(attributes_, "ClientId").ToText() : kNoClientId; }

void HXDocument::SetClientId(const std::string& clientId) {
    if (!attributes_) return;
    OperationLookups::ForgetContainers();
    HXCnst::WriteValue(attributes_, "ClientId", Variant(clientId));
}

// Tells only whether a server reference is stored in the drawing; the server is not asked.
bool HXDocument::Exists() { return !DiagramId().empty(); }

std::string HXDocument::ServerId() { return DiagramId(); }

void HXDocument::ChangeServerId(const std::string& serverId, const std::string& status, HXContext& context) {
    TrapStep("HXDocument::ChangeServerId", [&] {
        auto application = InterfaceCast<LibraryServices>(context.IHXApplication());
        HXAnnotationMaps& maps = RequireObject(RequireObject(application, kClass).DocumentMaps(), kClass);
        // The old key comes from the stored attributes, so it must be built before they are
        // overwritten at the end of this step.
        const std::string oldKey = HXAnnotationMaps::Key(DiagramId(), Status());
        const std::string newKey = HXAnnotationMaps::Key(serverId, status);
        // With equal keys the map stays untouched, but the attributes are still written below.
        if (oldKey != newKey) {
            // A drawing without a map yet has nothing to remove; its entries follow it to the new
            // key, or every later message naming an item drawn before the change would miss it.
            const auto oldMap = oldKey.empty() ? nullptr : maps.Item(oldKey);
            // The old map was fetched before this removal because its entries are copied into the
            // new one below.
            if (oldMap) maps.Remove(oldKey);
            if (!newKey.empty()) {
                const auto newMap = maps.Add(newKey, ProxyUtilities::RUZPath(document_));
                if (oldMap)
                    for (const auto& entry : oldMap->NewEnum()) newMap->Add(entry->ServerReference(), entry->ClientId());
            }
        }
        // Only storing the identity needs the attached set; the maps have been handled by now.
        // Storing comes last, so a failure while re-keying leaves the old identity in the drawing.
        if (!attributes_) return;
        Attribute(kDiagramIdPosition)->SetValue(serverId);
        Attribute("DocumentStatus")->SetValue(status);
    });
}

// ---- state and rights --------------------------------------------------------------------------

bool HXDocument::ReportUndefinedSet(bool isLet, std::string_view property) {
    // Callers leave with their default when this gives true. The report's context carries the
    // accessor's name after "Property Let " for a write or "Property Get " for a read.
    if (attributes_) return false;
    TraceLog::Instance().ReportError(kClass, isLet ? "m_DocumentAttributeSet Is undefined" : "m_DocumentAttributeSet is undefined",
                                     "", 0, 0, (isLet ? "Property Let " : "Property Get ") + std::string(property));
    return true;
}

// Without the set the answer is false, meaning editable, and LayerServices takes it that way.
// Making layer services for a document without its set therefore also writes this report.
bool HXDocument::ReadOnly() {
    if (ReportUndefinedSet(false, "IHXDocument_ReadOnly")) return false;
    return HXCnst::ReadValue(attributes_, "ReadOnly").ToBoolean();
}

void HXDocument::SetReadOnly(bool readOnly) {
    if (ReportUndefinedSet(true, "IHXDocument_ReadOnly")) return;
    // Stored before the layers are touched, because LayerServices() reads ReadOnly() again to
    // decide whether it works as editable.
    HXCnst::WriteValue(attributes_, "ReadOnly", Variant(readOnly));
    // Trapped on its own, so that the menus are still refreshed when the layers cannot be changed.
    TrapStep("HXDocument::ReadOnly", [&] { LayerServices()->AllLayersLocatable(Variant(!readOnly)); });
    UpdateMenus(document_);
}

int32_t HXDocument::Case() {
    if (ReportUndefinedSet(false, "IHXDocument_Case")) return 0;
    return Attribute("DocumentCase")->Value().ToInt32();
}

void HXDocument::SetCase(int32_t processCase) {
    if (ReportUndefinedSet(true, "IHXDocument_Case")) return;
    Attribute("DocumentCase")->SetValue(processCase);
}

std::string HXDocument::Revision() {
    ReportUndefinedSet(false, "IHXDocument_Revision");
    return "";
}

void HXDocument::SetRevision(const std::string&) { ReportUndefinedSet(true, "IHXDocument_Revision"); }

// Looks the set up on the document at each call instead of using attributes_, and a missing set
// gives false without a report.
bool HXDocument::IgnoreBeforeSave() {
    const auto set = HXCnst::GetAttributeSet(document_, HXCnst::kDocumentSet);
    return set && HXCnst::ReadValue(set, "IgnoreBeforeSave").ToBoolean();
}

void HXDocument::SetIgnoreBeforeSave(bool ignore) {
    if (const auto set = HXCnst::GetAttributeSet(document_, HXCnst::kDocumentSet))
        HXCnst::WriteValue(set, "IgnoreBeforeSave", Variant(ignore));
}

// Privileges is a sum of bits: 10 is 2 + 8 and grants "Reader" and "Print" only. An unknown name,
// or one in other letter case such as "print", is refused.
bool HXDocument::HasPrivilege(const std::string& privilege) {
    if (!attributes_) return false;
    for (const auto& [name, bit] : kPrivilegeBits)
        if (privilege == name) return (Attribute("Privileges")->Value().ToInt32() & bit) != 0;
    return false;
}

void HXDocument::SetPrivileges(int32_t privileges) {
    if (attributes_) Attribute("Privileges")->SetValue(privileges);
}

std::string HXDocument::ComparedDiagramId() {
    return attributes_ ? Attribute("ComparedDiagramId")->Value().ToText() : "";
}

// The sign of the stored id holds the toggle's state. With "57" stored, the layer call gets false
// and "-57" is stored; the next call passes true and stores "57" again. The layer is switched
// first, so a failure there leaves the sign as it was.
void HXDocument::ToggleCompare() {
    if (!attributes_) return;
    const auto compared = Attribute("ComparedDiagramId");
    const Variant stored = compared->Value();
    // Empty text counts as 0, no comparison, and is caught before the number conversion.
    const int32_t id = stored.ToText().empty() ? 0 : stored.ToInt32();
    if (id == 0) return;
    LayerServices()->ToggleCompareLayer(id < 0);
    // Negated in 64 bits, since the smallest 32-bit number has no positive counterpart in 32 bits.
    compared->SetValue(std::to_string(-static_cast<int64_t>(id)));
}

void HXDocument::ReleaseBringToFrontReferences() {
    TrapStep("ReleaseBringToFrontReferences", [&] {
        // DiagramId is kept as text while the host takes a number; a text that does not convert
        // fails inside this trap and is reported.
        RequireObject(HostApplication(), kClass).ClearSelectedObjectsToFront(Variant(DiagramId()).ToInt32());
    });
}

// ---- categories and layers ---------------------------------------------------------------------

void HXDocument::DefaultVisibleCategories(std::vector<std::string>& names) {
    TrapStep("HXDocument::DefaultVisibleCategories", [&] { LayerServices()->AllCategories(names); });
}

std::vector<std::shared_ptr<IHXCategory>> HXDocument::Categories() {
    using List = std::vector<std::shared_ptr<IHXCategory>>;
    // The list is built inside the trap, so a failure half way gives an empty list, not a partial
    // one.
    return Trap("HXDocument::Categories", List(), [&] {
        List categories;
        for (const auto& category : LayerServices()->Categories().Values()) categories.push_back(category);
        return categories;
    });
}

std::shared_ptr<CLayerSvcs> HXDocument::LayerServices() { return LayerServices(*LibraryServices::Of(document_)); }

std::shared_ptr<CLayerSvcs> HXDocument::LayerServices(LibraryServices& host) {
    auto layers = std::make_shared<CLayerSvcs>();
    // Editability is taken from ReadOnly() at the moment of the call, which is why SetReadOnly
    // stores the flag before asking for layer services.
    layers->Init(RuzAs<IRuzDocument>(document_)->ActiveSheet(), host.NonEditableStyle(), !ReadOnly());
    return layers;
}

// ---- drawn items -------------------------------------------------------------------------------

std::shared_ptr<IRuzObject> HXDocument::FindDrawingObject(const std::string& serverReference) {
    // Goes from server reference to client id through the id map, then from client id to the
    // object through the engine application.
    return Trap("IHXDocument::FindDrawingObject", std::shared_ptr<IRuzObject>(), [&] {
        const auto application = LibraryServices::Of(document_)->Application();
        InitialiseAnnotationMap(application);
        // Without a map, the failure to get one has already been reported by
        // InitialiseAnnotationMap, so nothing is added here.
        if (!map_) return std::shared_ptr<IRuzObject>();
        const auto entry = map_->Item(serverReference);
        // An unknown reference is raised as an error, not returned quietly: the surrounding trap
        // reports it and the caller gets nothing.
        if (!entry)
            throw AutomationError(AutomationErrors::InvalidProcedureCall, "Collection", "Invalid procedure call or argument");
        return ProxyUtilities::FindRUZObject(application->RUZApplication(), entry->ClientId());
    });
}

// The map is chosen by the identity the drawing has at the first successful call. A failed attempt
// leaves map_ empty, so the next call tries again.
void HXDocument::InitialiseAnnotationMap(const std::shared_ptr<IHXDwgApp>& application) {
    if (map_) return;
    TrapStep("HXDocument::InitialiseAnnotationMap", [&] {
        auto host = InterfaceCast<LibraryServices>(application);
        map_ = RequireObject(host, kClass).GetDocumentAnnotationMap(DiagramId(), Status());
    });
}

ObjectPtr HXDocument::CanConnect(const ObjectPtr&) { return nullptr; }

// ---- the engine document -----------------------------------------------------------------------

bool HXDocument::Attach(const std::shared_ptr<IRuzObject>& object) {
    document_ = object;
    attributes_ = HXCnst::GetAttributeSet(object, HXCnst::kDocumentSet);
    return attributes_ != nullptr;
}

bool HXDocument::Detach() {
    document_.reset();
    attributes_.reset();
    transactionCall_.reset();
    return true;
}

bool HXDocument::IsValid() { return attributes_ != nullptr; }

int32_t HXDocument::ProxyType() { return ProxyTypes::Document; }

std::shared_ptr<IRuzObject> HXDocument::RUZobject() { return document_; }

// The path itself is not used: asking for it fails for a document without a file, and that
// failure, like a missing document, is the false answer.
bool HXDocument::DocHasBeenSaved() {
    return TryOr(false, [&] {
        RuzAs<IRuzDocument>(document_)->Path();
        return true;
    });
}

void HXDocument::UpdateMenus(const std::shared_ptr<IRuzObject>& document) {
    TrapStep("HXDocument::UpdateMenus", [&] {
        const auto host = LibraryServices::Of(document);
        const auto engine = RuzRequire(RuzRequire(document).Application()).RUZApplication();
        const auto active = RuzRequire(engine).ActiveDocument();
        // The active document is cast to the interface `document` is held by, so that the two
        // pointers can be compared. For a drawing that is not the active one nothing is refreshed.
        if (active && InterfaceCast<IRuzObject>(active) == document)
            host->DocumentActivated(RuzAs<IRuzDocument>(document));
    });
}

std::shared_ptr<IHXDwgApp> HXDocument::HostApplication() {
    if (!document_) return nullptr;
    return ProxyUtilities::DwgAppOf(document_);
}

std::shared_ptr<LibraryServices> HXDocument::GetHXAppProxy(const std::shared_ptr<IRuzObject>& document) {
    return Trap("HXDocument::GetHXAppProxy", std::shared_ptr<LibraryServices>(), [&] {
        // A null object fails in RuzRequire and is reported, while an object of another type gives
        // nothing silently.
        if (!IsRuzDocumentType(RuzRequire(document).Type())) return std::shared_ptr<LibraryServices>();
        return LibraryServices::Of(document);
    });
}

std::shared_ptr<IRuzApplication> HXDocument::EngineApplicationOf(const std::shared_ptr<IRuzObject>& document) {
    return Trap("HXDocument::EngineApplicationOf", std::shared_ptr<IRuzApplication>(), [&] {
        if (!IsRuzDocumentType(RuzRequire(document).Type())) return std::shared_ptr<IRuzApplication>();
        // `document` can be used directly here, as RuzRequire has already refused a null one
        // above.
        return RuzRequire(document->Application()).RUZApplication();
    });
}

// ---- attribute access --------------------------------------------------------------------------

std::shared_ptr<IRuzAttribute> HXDocument::Attribute(const std::string& name) {
    return HXCnst::Attribute(attributes_, name);
}
// Positions count from 1, as in the constants at the top.
std::shared_ptr<IRuzAttribute> HXDocument::Attribute(int32_t position) { return HXCnst::AttributeAt(attributes_, position); }
