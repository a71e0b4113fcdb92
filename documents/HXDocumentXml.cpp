// The "Document" element: how a drawing as a whole travels between the server and the editor. The
// server sends it to load a drawing (every item of the drawing listed inside) and to change a
// drawing's own properties; the document proxy writes it whenever it is asked for its state.
// Loading also saves a drawing that received a new name, adds the symbol library's style
// resources to a new drawing and readies the compare layers when the load is a comparison.

#include <iterator>
#include <string>
#include <vector>

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/CDocConstraintExcursion.h"
#include "core/DocumentUtilities.h"
#include "core/FileSystemUtilities.h"
#include "core/HXContext.h"
#include "core/LibraryServices.h"
#include "core/OperationLookups.h"
#include "core/ProxyUtilities.h"
#include "core/StringUtilities.h"
#include "documents/HXDocument.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"
#include "layers/CActiveLayerExcursion.h"
#include "layers/CLayerSvcs.h"
#include "messages/XmlOperationHandlers.h"
#include "xml/XML_IO.h"
#include "xml/XmlProxyState.h"
#include "xml/XmlReaders.h"

namespace {

constexpr const char* kClass = "HXDocument";

// Attributes of the element that only the server writes and the vocabulary does not hold.
constexpr const char* kNoViewFit = "NoViewFit";      // "1": the view is left as it is
constexpr const char* kContentsDoc = "ContentsDoc";  // the drawing this load is compared with
constexpr const char* kFiltered = "Filtered";        // category names to hide, separated by ";"
constexpr char kFilteredSeparator = ';';

// The sheet size whose height and width travel with it.
constexpr int32_t kCustomSheetSize = -2;
constexpr int32_t kMaximisedWindow = 2;
constexpr int16_t kSeveralSheetsError = 3;

// The symbol library's sub-folder of style resources, and the extensions that mark them (letter
// case aside).
constexpr const char* kStyleResourceFolder = "StyleResource";
constexpr const char* kStyleResourceExtensions[] = {".qbn", ".rsc"};

std::string LoadingText(const std::string& name) { return "Loading Document " + name; }

// The client id names a sub-folder of the temporary folder; it must name exactly one, below it.
void RequireFolderName(const std::string& name) {
    if (name == "." || name == ".." || name.find_first_of("\\/") != std::string::npos)
        throw AutomationError(AutomationErrors::InvalidProcedureCall, kClass,
                              "The drawing's client id \"" + name + "\" cannot name a temporary folder");
}

// A compared item goes behind everything else on its compare layer.
void SendToCompareLayer(const std::shared_ptr<IRuzObject>& object, const char* layer) {
    RuzRequire(object).SetLayer(layer);
    RuzAs<IRuzGraphic>(object)->SendToBack();
}

// The objects that go along with a compared item: what depends on a symbol, or on a connector's line.
std::vector<std::shared_ptr<IRuzObject>> CompareDependants(const std::shared_ptr<IRuzObject>& object) {
    const int32_t type = object->Type();
    if (type == ruzSymbol2d) return RuzAs<IRuzGraphic>(object)->Dependents();
    if (type == ruzConnector2d) return RuzRequire(RuzAs<IRuzConnector>(object)->LineString()).Dependents();
    return {};
}

// Puts a loaded item on the layer of its part in the comparison: deleted since, or compared.
void MarkForComparison(IHXDwgApp& application, IHXObject& item) {
    const auto object = item.RUZobject();
    const int32_t serverId = Variant(item.ServerId()).ToInt32();
    const char* layer =
        application.IsDeletedObject(serverId) ? CLayerSvcs::kCompareDeletedLayer : CLayerSvcs::kCompareLayer;
    SendToCompareLayer(object, layer);
    for (const auto& dependant : CompareDependants(object)) SendToCompareLayer(dependant, layer);
}

}  // namespace

// ---- writing -----------------------------------------------------------------------------------

bool HXDocument::WriteState(Variant& persistState, bool) {
    const auto element = XML_IO::XMLDomNodeFromVariant(persistState, XML_DTD.sDocument);
    const auto sheets = RuzAs<IRuzDocument>(document_)->Sheets();
    if (RuzRequire(sheets).Count() > 1) XML_IO::RaiseXMLError(*XML_IO::GetXMLError(kSeveralSheetsError), "");
    const auto setup = RuzAs<IRuzSheet>(sheets->Item(1))->SheetSetup();

    const pugi::xml_node node = RequireObject(element, kClass).Node;
    XML_IO::SetAttribute(node, XML_DTD.sName, DiagramName());
    XML_IO::AddReferenceAttribute(node, ProxyUtilities::RUZPath(document_), DiagramId());
    XML_IO::SetAttribute(node, XML_DTD.sStatus, Status());
    XML_IO::SetAttribute(node, XML_DTD.sReadOnly, XML_IO::BooleanToXML(ReadOnly()));
    XML_IO::SetAttribute(node, XML_DTD.sProcessCase, std::to_string(Case()));
    const int32_t sizeOption = RuzRequire(setup).SheetSizeOption();
    XML_IO::SetAttribute(node, XML_DTD.sSheetSizeOption, DocumentUtilities::SheetSizeName(sizeOption));
    if (sizeOption == kCustomSheetSize) {
        XML_IO::WriteDouble(node, XML_DTD.sSheetHeight, setup->SheetHeight());
        XML_IO::WriteDouble(node, XML_DTD.sSheetWidth, setup->SheetWidth());
    }
    XML_IO::VariantToXMLText(element, persistState);
    return true;
}

// ---- loading -----------------------------------------------------------------------------------

bool HXDocument::ReadState(const Variant&) { return false; }

bool HXDocument::ReadState(const Variant& persistState, const Variant& contextValue) {
    const auto element = XML_Utilities::NodeFromVariant(persistState);
    if (!element || !element->Node) return true;
    // The engine must not recalculate constraints while the drawing is rebuilt; a failed load ends
    // the excursion as it leaves.
    CDocConstraintExcursion excursion;
    return Trap("HXDocument::IHXObject_ReadState", false, [&] {
        const auto context = QueryInterface<HXContext>(contextValue.ToObject());
        HXContext& ctx = RequireObject(context, kClass);
        excursion.StartDisable(ctx.DocConstraints());

        const pugi::xml_node node = element->Node;
        const bool isNew = ctx.State() == ContextState::Construct;
        ReadIdentity(node, ctx);
        ReadSheetSize(node);
        const std::string name = XML_IO::getAttributeAsString(node, XML_DTD.sName);
        if (isNew) ShowNewDrawing(node, name);

        const auto drawing = ctx.Document();
        LibraryServices& services = RequireObject(GetHXAppProxy(drawing), kClass);
        IHXDwgApp& application = *services.Application();
        const auto layers = services.LayerServicesOf(RuzRequire(drawing).ActiveSheet());
        if (isNew) {
            AddStyleResourcesFromFolder(StyleResourceFolder());
            IgnoringFailure([&] { layers->InitialiseSheet(); });
        }
        const std::string comparedId = XML_IO::getAttributeAsString(node, kContentsDoc);
        if (!comparedId.empty()) PrepareCompareLayers(ctx, comparedId);
        SetDocumentSetId(XML_IO::getAttributeAsString(node, XML_DTD.sParent));
        LoadItems(element, context, application, !comparedId.empty(),
                  isNew ? std::optional<std::string>(name) : std::nullopt);
        application.BringSelectedObjectsToFront();

        const bool readOnly =
            EqualsIgnoringCase(XML_IO::getAttributeAsString(node, XML_DTD.sReadOnly), "TRUE") || !HasPrivilege("Author");
        excursion.EndDisable();
        layers->InitialiseLayerGroups();
        for (const auto& category : StringUtilities::Split(XML_IO::getAttributeAsString(node, kFiltered), kFilteredSeparator))
            layers->SetCategoryVisible(category, false);
        SetReadOnly(readOnly);
        return true;
    });
}

void HXDocument::ReadIdentity(pugi::xml_node element, HXContext& context) {
    const std::string reference = XML_IO::getAttributeAsString(element, XML_DTD.sServerId);
    const std::string status = XML_IO::getAttributeAsString(element, XML_DTD.sStatus);
    if (!reference.empty()) ChangeServerId(reference, status, context);

    const std::string currentName = DiagramName();
    const std::string name = XML_IO::getAttributeAsString(element, XML_DTD.sName);
    // Whether it was saved matters only when the name stays: a new drawing, never saved, is not asked.
    if (!(!currentName.empty() && currentName == name && DocHasBeenSaved())) ChangeDiagramName(name);

    SetDiagramType(XML_IO::getAttributeAsString(element, XML_DTD.sDiagramClass));
    const int32_t privileges = Variant(XML_IO::RequiredAttribute(element, XML_DTD.sPrivileges)).ToInt32();
    if (privileges > 0) SetPrivileges(privileges);
    if (element.attribute(XML_DTD.sProcessCase))
        SetCase(Variant(XML_IO::getAttributeAsString(element, XML_DTD.sProcessCase)).ToInt32());
}

void HXDocument::ReadSheetSize(pugi::xml_node element) {
    const auto sheets = RuzAs<IRuzDocument>(document_)->Sheets();
    const auto setup = RuzAs<IRuzSheet>(RuzRequire(sheets).Item(1))->SheetSetup();
    const int32_t sizeOption =
        DocumentUtilities::SheetSizeCode(XML_IO::getAttributeAsString(element, XML_DTD.sSheetSizeOption));
    RuzRequire(setup).SetSheetSizeOption(sizeOption);
    if (sizeOption != kCustomSheetSize) return;
    const std::string height = XML_IO::getAttributeAsString(element, XML_DTD.sSheetHeight);
    if (!height.empty()) setup->SetSheetHeight(XML_IO::XMLReadDbl(height));
    const std::string width = XML_IO::getAttributeAsString(element, XML_DTD.sSheetWidth);
    if (!width.empty()) setup->SetSheetWidth(XML_IO::XMLReadDbl(width));
}

void HXDocument::ShowNewDrawing(pugi::xml_node element, const std::string& name) {
    const auto document = InterfaceCast<IRuzDocument>(document_);
    std::shared_ptr<IRuzApplication> engine;
    std::shared_ptr<IRuzWindow> window;
    IgnoringFailure([&] { engine = RuzRequire(RuzRequire(document_).Application()).RUZApplication(); });
    IgnoringFailure([&] { RuzRequire(document).Member39(); });
    IgnoringFailure([&] { window = RuzRequire(engine).ActiveWindow(); });
    IgnoringFailure([&] { RuzRequire(window).SetWindowState(LibraryServices::Of(document_)->ReadDocWindowState()); });
    IgnoringFailure([&] {
        int32_t width = 0, height = 0;
        if (RuzRequire(window).WindowState() == kMaximisedWindow) return;
        if (!LibraryServices::Of(document_)->ReadDocWindowSize(width, height)) return;
        window->SetWidth(width);
        window->SetHeight(height);
    });
    IgnoringFailure([&] {
        if (XML_IO::getAttributeAsString(element, kNoViewFit) != "1") RuzRequire(window).Fit();
    });
    IgnoringFailure([&] { RuzRequire(engine).SetStatusBar(LoadingText(name) + "..."); });
    IgnoringFailure([&] { RuzRequire(window).Member48(); });
}

// Every element among the children is one new drawn item, built with what hangs on it (its `Parts`)
// even when a later batch brings it as a change to the drawing: there is nothing yet to modify.
// Progress counts every child node, so it may skip numbers where the server left text between the
// items.
void HXDocument::LoadItems(const std::shared_ptr<XmlNodeObject>& element, const std::shared_ptr<HXContext>& context,
                           IHXDwgApp& application, bool comparing, const std::optional<std::string>& progressName) {
    const pugi::xml_node node = element->Node;
    const auto count = std::distance(node.begin(), node.end());
    const auto engine = progressName ? EngineApplicationOf(document_) : nullptr;
    const auto building = context->CopyConstructor();
    building->SetState(ContextState::Construct);
    int64_t item = 1;
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            const auto proxy = XML_IO::OnConstruct(building, std::make_shared<XmlNodeObject>(element->Owner, child));
            // An item the construct handler could not build has been reported there; nothing to mark.
            if (comparing && proxy) MarkForComparison(application, *proxy);
            XML_IO::HangItemsWhoseOwnersCame(building);
            OperationLookups::BetweenElements();
        }
        if (!progressName) continue;
        RuzRequire(engine).SetStatusBar(LoadingText(*progressName) + " - Item " + std::to_string(item) + " of " +
                                        std::to_string(count));
        ++item;
    }
    if (progressName) RuzRequire(engine).SetStatusBar("");
}

// ---- a new name --------------------------------------------------------------------------------

void HXDocument::ChangeDiagramName(const std::string& name) {
    TrapStep("ChangeDiagramName", [&] {
        if (!attributes_) return;
        SetDiagramName(name);
        if (DiagramId().empty()) return;
        std::string folderName = ClientId();
        RequireFolderName(folderName);
        const auto folder = FileSystemUtilities::OpenTemporaryFolder(folderName, true);
        if (!folder) RaiseObjectVariableNotSet(kClass);
        const std::string path = folder->Path + "\\" + StringUtilities::MakeValidFileName(name);
        // The flag travels in the drawing: left set, the host would skip its own before-save work
        // on every later save.
        SetIgnoreBeforeSave(true);
        ScopeGuard clearFlag([&] { IgnoringFailure([&] { SetIgnoreBeforeSave(false); }); });
        RuzAs<IRuzDocument>(document_)->SaveAs(path);
    });
}

// ---- style resources ---------------------------------------------------------------------------

std::optional<FileSystemItem> HXDocument::StyleResourceFolder() {
    return Trap("HXDocument::StyleResourceFolder", std::optional<FileSystemItem>(), [&] {
        IHXSymbolLibrary& library = RequireObject(RequireObject(HostApplication(), kClass).SymbolLibrary(), kClass);
        const auto symbols = library.Folder();
        // A workspace without a symbol library has no style resources: the user was told so at the
        // logon, and every drawing opened must not report it again.
        if (!symbols) return std::optional<FileSystemItem>();
        const std::string path = symbols->Path + "\\" + kStyleResourceFolder;
        if (!FileSystemPort().FolderExists(path))
            throw AutomationError(AutomationErrors::PathNotFound, kClass, "Path not found");
        return std::optional<FileSystemItem>(FileSystemItem{kStyleResourceFolder, path});
    });
}

void HXDocument::AddStyleResourcesFromFolder(const std::optional<FileSystemItem>& folder) {
    if (!folder) return;
    TrapStep("HXDocument::AddStyleResourcesFromFolder", [&] {
        for (const auto& name : FileSystemPort().FileNames(folder->Path)) {
            const FileSystemItem file{name, folder->Path + "\\" + name};
            if (IsStyleResourceFile(file)) AddStyleResource(file);
        }
    });
}

bool HXDocument::IsStyleResourceFile(const FileSystemItem& file) {
    const std::string extension = FileSystemUtilities::FileExtension(file.Name);
    for (const char* styleExtension : kStyleResourceExtensions)
        if (EqualsIgnoringCase(extension, styleExtension)) return true;
    return false;
}

void HXDocument::AddStyleResource(const FileSystemItem& file) {
    TrapStep("HXDocument::AddStyleResource",
             [&] { RuzRequire(RuzAs<IRuzDocument>(document_)->StyleResources()).Add(file.Path); });
}

// ---- comparison --------------------------------------------------------------------------------

void HXDocument::PrepareCompareLayers(HXContext& context, const std::string& comparedDiagramId) {
    if (attributes_) Attribute("ComparedDiagramId")->SetValue(comparedDiagramId);
    const auto sheet = RuzRequire(context.Document()).ActiveSheet();
    const auto layers = RuzRequire(sheet).Layers();

    const auto compareLayer = RuzRequire(layers).Item(CLayerSvcs::kCompareLayer);
    if (compareLayer && compareLayer->Name() == CLayerSvcs::kCompareLayer) {
        // The layers are there from an earlier comparison: only its items go.
        const auto objects = sheet->DrawingObjects();
        for (int32_t position = RuzRequire(objects).Count(); position >= 1; --position) {
            const auto object = objects->Item(position);
            if (object->Layer().starts_with(CLayerSvcs::kCompareLayer)) object->Delete();
        }
        return;
    }

    CActiveLayerExcursion activeLayer;
    activeLayer.Start(layers->ActiveLayer());
    for (const CompareLayerLook& compare : CLayerSvcs::kCompareLayers) layers->Add(compare.Name);
    activeLayer.Finish();
    sheet->CreateDisplayOverrides();
    const auto overrides = sheet->DisplayOverrides();
    for (const CompareLayerLook& compare : CLayerSvcs::kCompareLayers)
        RuzRequire(overrides).Add(compare.Name, RuzOverrideKind::Layer, compare.Colour, CLayerSvcs::kCompareWidth, "",
                                  true, false, CLayerSvcs::kStyledOverrideMask);
}
