// Handing a drawing out of the editor: a saved copy (Export), a saved copy with the list of its
// published items (Publish, PublishEx), and the engine's print-out. A copy in the editor's own file
// kind is a plain drawing afterwards: every attribute set of the library is stripped from it.
#include <array>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "core/HXCnst.h"
#include "core/LibraryServices.h"
#include "core/OperationLookups.h"
#include "core/ProxyKinds.h"
#include "documents/HXDocument.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"

namespace {

// The option is read as a boolean in Export, which acts only when it is on, and as a plain value
// in PublishEx, which replaces it either way.
constexpr char kEmphasizeReadOnly[] = "View_EmphasizeReadOnly";
constexpr char kOwnDrawingExtension[] = ".qbn";

bool IsOwnDrawingFile(const std::string& path) {
    return EqualsIgnoringCase(HXDocument::FileExtensionOf(path), kOwnDrawingExtension);
}

// Each name has its own trap, so a set that cannot be removed does not keep the following ones on
// the object. ForgetSet runs before the presence test, and so also for a set the object does not
// have.
void RemoveSets(IRuzObject& object, std::initializer_list<const char*> names) {
    for (const char* name : names)
        IgnoringFailure([&] {
            OperationLookups::ForgetSet(object, name);
            if (object.IsAttributeSetPresent(name)) object.AttributeSets()->Remove(name);
        });
}

// Positions run from 1 to Count. The count is read once, which holds because stripping removes
// sets from the objects and never the objects themselves.
void StripEach(const std::shared_ptr<IRuzObjects>& objects) {
    const int32_t count = objects->Count();
    for (int32_t position = 1; position <= count; ++position) HXDocument::StripAttributeSets(objects->Item(position));
}

// What a copy changes for its save and must give back on every exit: the drawing's read-only state
// and the emphasis option, as they were when the copy began.
struct NotedState {
    bool ReadOnly = false;
    Variant Emphasis;
};

}  // namespace

template <class Work>
void HXDocument::ReworkCopy(LibraryServices& host, const std::string& path, Work&& work) {
    host.SetAllowOwnDrawingFiles(true);
    const auto copy = RuzRequire(RuzRequire(EngineApplicationOf(document_)).Documents()).Open(path, false);
    work(copy);
    // No separate save follows `work`; its changes are handed over by this closing call.
    RuzRequire(copy).Close(true);
    host.SetAllowOwnDrawingFiles(false);
}

// Saves with read-only and emphasis switched off, gives both back, and only then reworks the copy.
void HXDocument::Export(const std::string& path) {
    std::shared_ptr<LibraryServices> host;
    NotedState noted;
    // Touches only what was on at the start: a drawing that was editable with the emphasis off
    // gets no call at all.
    const auto restore = [&] {
        if (noted.Emphasis.ToBoolean()) host->SetOptions(kEmphasizeReadOnly, Variant(true));
        if (noted.ReadOnly) SetReadOnly(true);
    };
    TrapWith(
        false,
        [&] {
            host = GetHXAppProxy(document_);
            LibraryServices& application = RequireObject(host, "HXDocument");
            // Both values are read before either is changed. If reading fails, `noted` keeps its
            // defaults and the error handler does not turn read-only on.
            noted = {ReadOnly(), application.Options(kEmphasizeReadOnly)};
            if (noted.ReadOnly) SetReadOnly(false);
            if (noted.Emphasis.ToBoolean()) application.SetOptions(kEmphasizeReadOnly, Variant(false));
            application.SetAllowOwnDrawingFiles(true);
            RuzAs<IRuzDocument>(document_)->SaveAs(path);
            application.SetAllowOwnDrawingFiles(false);
            // The open drawing is back in its old state before the copy is opened, so trouble with
            // the copy cannot leave it editable.
            restore();
            if (IsOwnDrawingFile(path))
                ReworkCopy(application, path,
                           [](const std::shared_ptr<IRuzDocument>& copy) { StripAttributeSets(copy); });
            return true;
        },
        [&](const AutomationError& error) {
            ReportTrappedError(error, "IHXDocument::Export");
            // Without a host nothing was noted or changed yet, so there is nothing to give back.
            if (!host) return;
            // Each step back is trapped alone, so one that fails does not stop the next. Repeating
            // them after `restore` has run only sets the same values again.
            IgnoringFailure([&] { host->SetAllowOwnDrawingFiles(false); });
            IgnoringFailure([&] {
                if (noted.Emphasis.ToBoolean()) host->SetOptions(kEmphasizeReadOnly, Variant(true));
            });
            IgnoringFailure([&] {
                if (noted.ReadOnly) SetReadOnly(true);
            });
        });
}

std::string HXDocument::Publish(const std::string& path) { return PublishEx(path, false); }

// The emphasis goes back to the value noted at the start on every exit, a failed save included.
std::string HXDocument::PublishEx(const std::string& path, bool emphasise) {
    // Filled only while the copy is reworked: it stays empty for a path such as "plan.pdf" and
    // when the save throws.
    std::string result;
    std::shared_ptr<LibraryServices> host;
    NotedState noted;
    // Tells the error handler whether `noted` holds real values. Without it, a failure while
    // reading them would write the empty default over the user's option.
    bool changed = false;
    TrapWith(
        false,
        [&] {
            host = GetHXAppProxy(document_);
            LibraryServices& application = RequireObject(host, "HXDocument");
            noted = {ReadOnly(), application.Options(kEmphasizeReadOnly)};
            // Set before the first change, so a failure in that very change is also undone.
            changed = true;
            if (noted.ReadOnly) SetReadOnly(false);
            application.SetOptions(kEmphasizeReadOnly, Variant(emphasise));
            RuzAs<IRuzDocument>(document_)->SaveAs(path);
            application.SetOptions(kEmphasizeReadOnly, noted.Emphasis);
            if (noted.ReadOnly) SetReadOnly(true);
            if (IsOwnDrawingFile(path))
                ReworkCopy(application, path, [&](const std::shared_ptr<IRuzDocument>& copy) {
                    const auto dom = NewXmlDocument();
                    // The list must be taken before the strip, while the copy still carries its
                    // attribute sets.
                    GetPublishedIds(*dom, copy);
                    result = XmlText(*dom);
                    StripAttributeSets(copy);
                });
            return true;
        },
        [&](const AutomationError& error) {
            ReportTrappedError(error, "IHXDocument_PublishEx");
            if (!host) return;
            IgnoringFailure([&] { host->SetAllowOwnDrawingFiles(false); });
            if (!changed) return;
            IgnoringFailure([&] { host->SetOptions(kEmphasizeReadOnly, noted.Emphasis); });
            IgnoringFailure([&] {
                if (noted.ReadOnly) SetReadOnly(true);
            });
        });
    return result;
}

void HXDocument::PrintOut(const Variant& a1, const Variant& a2, const Variant& a3, const Variant& a4, const Variant& a5,
                          const Variant& a6) {
    if (!document_) return;
    TrapStep("IHXDocument::PrintOut", [&] { RuzAs<IRuzDocument>(document_)->PrintOut({a1, a2, a3, a4, a5, a6}); });
}

// Picks the sets to remove by the object's type. Labels and documents are walked first, through
// StripEach, which calls back here for each object inside.
void HXDocument::StripAttributeSets(const std::shared_ptr<IRuzObject>& object) {
    if (!object) return;
    // This trap ends before the last removal, so the annotation item set is still tried when the
    // type cannot be read or a branch fails.
    IgnoringFailure([&] {
        const int32_t type = object->Type();
        if (type == ruzConnector2d) {
            RemoveSets(*object, {HXCnst::kConnectorSet, HXCnst::kPresentedObjectSet});
        } else if (type == ruzSymbol2d) {
            RemoveSets(*object,
                       {HXCnst::kEquipmentAnnotationSet, HXCnst::kPresentedObjectSet, HXCnst::kArrowSet, "SymbolAttr"});
        } else if (type == ruzTextBox) {
            RemoveSets(*object, {HXCnst::kSmartTextSet});
        } else if (type == ruzSmartLabel2d) {
            // Trapped apart, so a label whose members cannot be reached still loses its own sets.
            IgnoringFailure([&] { StripEach(RuzAs<IRuzContainer>(object)->DrawingObjects()); });
            RemoveSets(*object, {HXCnst::kLabelSet, "SymbolAttr"});
        } else if (IsRuzDocumentType(type)) {
            IgnoringFailure([&] {
                const auto sheets = RuzAs<IRuzDocument>(object)->Sheets();
                const int32_t count = sheets->Count();
                // A sheet that fails is passed over and the remaining sheets are still stripped.
                for (int32_t position = 1; position <= count; ++position)
                    IgnoringFailure([&] { StripEach(RuzAs<IRuzContainer>(sheets->Item(position))->DrawingObjects()); });
            });
            RemoveSets(*object, {HXCnst::kDocumentSet});
        }
    });
    // Done for every type, those without a branch above included.
    RemoveSets(*object, {HXCnst::kAnnotationItemSet});
}

// The result keeps its dot and letter case: "plan.v2.QBN" gives ".QBN", which IsOwnDrawingFile
// accepts, and "plan" gives an empty string.
std::string HXDocument::FileExtensionOf(const std::string& path) {
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

// Lists the drawing objects directly on the first sheet. The root is added before the walk, so a
// sheet without published items still yields an empty "PublishedDwg" element.
void HXDocument::GetPublishedIds(pugi::xml_document& dom, const std::shared_ptr<IRuzDocument>& copy) {
    TrapStep("GetPublishedIds", [&] {
        IHXDwgApp& host = RequireObject(HostApplication(), "HXDocument");
        const pugi::xml_node root = AppendXmlElement(dom, "PublishedDwg");
        const auto objects = RuzAs<IRuzContainer>(RuzRequire(copy).Sheets()->Item(1))->DrawingObjects();
        const int32_t count = objects->Count();
        for (int32_t position = 1; position <= count; ++position)
            AppendPublishedId(root, objects->Item(position), host);
    });
}

// The values are read before the element is added, so an item that fails leaves no half entry.
void HXDocument::AppendPublishedId(pugi::xml_node parent, const std::shared_ptr<IRuzObject>& object, IHXDwgApp& host) {
    TrapStep("AppendPublishedId", [&] {
        const auto proxy = RequireObject(host.ProxyFactory(), "HXDocument").NewProxyFromObject(object);
        // An object without a proxy, or of a kind not marked as published, is left out silently.
        // Past these two tests a missing interface or represented item counts as an error.
        if (!proxy) return;
        if (!KindOf(proxy->ProxyType()).Published) return;
        auto& item = RequireObject(QueryInterface<IHXAnnotationItem>(proxy), "HXDocument");
        const std::string serverId = RequireObject(item.Represents(), "HXDocument").ServerId();
        // The key comes from the object in the copy, so the entry ties the server's id to a
        // graphic of the saved file.
        const std::string key = RuzRequire(object).Key();
        pugi::xml_node entry = AppendXmlElement(parent, "IDwgRepresentation");
        entry.append_attribute("ServerID").set_value(serverId.c_str());
        entry.append_attribute("GraphicOID").set_value(key.c_str());
    });
}
