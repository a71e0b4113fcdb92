/*
 * Reacts to the engine's document, window, sheet and object-location events and keeps menus,
 * panes, captions and the collaborators' records in step with the drawings. Opening, activation
 * and closing each obtain a proxy for the engine's document and pass it or its id and status to
 * the collaborators, which are fetched through services_ when needed. Activation settles whether
 * the drawing is of the PPID kind, and later menu updates reuse that answer. Grid values make a
 * round trip: a saving close stores them, the next opening reads them. Closings also gather
 * temporary folder names, which DeleteTemporaryFolders works off at exit.
 */
#include "app/DocumentEventHandler.h"

#include <string>

#include "UserServiceInclude/library/IHXDocument.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/ApplicationOptions.h"
#include "app/CollaboratorServices.h"
#include "app/ServerMessagePump.h"
#include "app/DrawingHighlighter.h"
#include "app/EngineChangeQueue.h"
#include "app/EditorCommandStates.h"
#include "app/PreferenceSets.h"
#include "app/QualifiedName.h"
#include "app/ServerOperations.h"
#include "app/ServerDrawingOpener.h"
#include "core/DocumentUtilities.h"
#include "core/FileSystemUtilities.h"
#include "core/ProxyUtilities.h"
#include "core/Settings.h"
#include "documents/HXDocument.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "foundation/automation/Variant.h"
#include "foundation/trace/TraceLog.h"
#include "layers/CLayerSvcs.h"
#include "xml/XML_IO.h"

namespace {

// Enabled whenever a drawing opens and disabled when the last one closes, unless the editor is
// exiting.
constexpr int32_t kCloseDrawingCommand = 57602;
constexpr int32_t kOpenedFromFile = 2;
constexpr int32_t kLocateByUser = 2;

// The grid of a drawing window, remembered from the last drawing saved on close.
constexpr char kPreferenceSection[] = "VelmorQuobrin";
// The spacing is stored as text and the index count as a number; reading and writing must keep to
// the same form, and renaming a key loses the users' stored value.
constexpr char kGridSpacing[] = "GridSpacing";
constexpr char kGridIndexCount[] = "GridIndexCount";
constexpr double kDefaultGridSpacing = 0.001;
constexpr int32_t kDefaultGridIndexCount = 5;
// What a drawing's setting and style items are set to when it opens, as the editor expects.
constexpr int32_t kDocumentSetting = 61;
constexpr int32_t kStyleItemSetting = 12;

constexpr char kStockpilePane[] = "Stockpile";
constexpr char kSymbolLibraryPane[] = "Symbol Library";
constexpr char kGappingPane[] = "Gapping";

// Returns a bare reference, so the engine has to go on holding the pane while a caller uses it.
IRuzPane& Pane(IRuzApplication& engine, const char* name) { return RuzRequire(RuzRequire(engine.Panes()).Item(name)); }

// Only a trace probe: a sheet without "Default" is no reason to leave the activation undone.
void TraceDefaultLayerLocatable(const std::shared_ptr<IRuzDocument>& document) {
    const bool locatable = TryOr(false, [&] {
        return RuzRequire(RuzRequire(RuzRequire(document).ActiveSheet()).Layers()->Item("Default")).Locatable();
    });
    if (locatable) TraceLog::Instance().Trace("true = DocumentActivated.ActiveSheet.Layers(Default).Locate ");
}

}  // namespace

// Gives null for an object that is not an engine window, also when the query throws, so callers
// test the result and need no trap for it.
std::shared_ptr<IRuzWindow> DocumentEventHandler::AsEngineWindow(const ObjectPtr& object) {
    return TryOr(std::shared_ptr<IRuzWindow>(), [&] { return QueryInterface<IRuzWindow>(object); });
}

void DocumentEventHandler::OnDocumentOpened(const std::shared_ptr<IRuzDocument>& document, int32_t kind) {
    TrapStep(QualifiedName("m_objApplicationEvents_DocumentOpened"), [&] {
        TraceLog::Instance().Trace("m_objApplicationEvents_DocumentOpened");
        const auto engine = application_.RUZApplication();
        // Runs for the first document only. The flag is set after the loop, so if an item throws,
        // the next opening tries again.
        if (!documentOpenedOnce_) {
            const auto items = RuzRequire(engine).Items();
            const int32_t count = items->Count();
            for (int32_t position = 1; position <= count; ++position) {
                const auto item = items->Item(position);
                if (item->Name() == "draw") item->SetSwitch(true);
            }
            documentOpenedOnce_ = true;
        }
        IRuzDocument& opened = RuzRequire(document);
        // All three conditions must hold. With own files not allowed, "Plan.QBN" opened with kind
        // 2 is refused, as case does not count; it is closed before a proxy is made or a menu
        // touched.
        if (kind == kOpenedFromFile && !services_.AllowOwnDrawingFiles() &&
            EqualsIgnoringCase(FileSystemUtilities::FileExtension(opened.Path()), ".qbn")) {
            UserInterfacePort().MsgBox("The application cannot open a .qbn file", MessageBox::Exclamation, "Quobrin");
            opened.Close(false);
            return;
        }
        const auto proxy = InterfaceCast<HXDocument>(proxies_.InitialiseObjectAsType(document, ProxyTypes::Document));
        // Without a proxy nothing below can work, so the error leaves the rest of the opening
        // undone, the grid included.
        if (!proxy) throw AutomationError(9999, "CHXDwgApp.cls", "Failed to Initialize Object As Type");
        proxy->SetDiagramName(opened.name());
        engine->SetCommandEnabled(kCloseDrawingCommand, true);
        // The PPID flag still comes from the latest activation at this point; DocumentActivated
        // works it out for this drawing and updates the menus again.
        services_.CommandStates().UpdateMenusForDocument(engine, proxy, isPPIDDocument_);
        services_.AppOptions().UpdateOptionCheckmark("View_EmphasizeReadOnly");
        // Has its own guard so that a failure on the first window does not keep the grid and
        // styles from being set up.
        IgnoringFailure([&] {
            if (const auto window = AsEngineWindow(opened.Windows()->Item(1))) window->SetDisplaySwitch(false);
        });
        if (!opened.Switch()) SetUpGridAndStyles(opened);
    });
}

void DocumentEventHandler::SetUpGridAndStyles(IRuzDocument& document) {
    double spacing = kDefaultGridSpacing;
    std::string storedSpacing;
    // A missing preference leaves the default in place. Text that does not parse puts it back,
    // since the parser may have changed the variable: "0.005" gives 0.005, "abc" gives 0.001.
    if (PreferenceSets::GetPrefString(kPreferenceSection, kGridSpacing, storedSpacing) &&
        !ParseDouble(storedSpacing, spacing))
        spacing = kDefaultGridSpacing;
    int32_t indexCount = kDefaultGridIndexCount;
    if (!PreferenceSets::GetPrefDWORD(kPreferenceSection, kGridIndexCount, indexCount))
        indexCount = kDefaultGridIndexCount;

    const auto windows = document.Windows();
    // A count that cannot be read becomes 0, which skips the windows but still lets the document
    // and style settings below be made.
    const int32_t windowCount = TryOr(int32_t{0}, [&] { return windows->Count(); });
    for (int32_t position = 1; position <= windowCount; ++position)
        IgnoringFailure([&] {
            const auto window = windows->Item(position);
            window->SetGridOn(true);
            window->SetGridSpacing(spacing);
            window->SetGridIndexCount(indexCount);
        });
    document.SetSetting(kDocumentSetting);
    const auto styles = document.StyleItems();
    const int32_t styleCount = TryOr(int32_t{0}, [&] { return styles->Count(); });
    for (int32_t position = 1; position <= styleCount; ++position) {
        // Two guards, so that an item without a usable SubObject keeps its own setting and the
        // loop goes on.
        IgnoringFailure([&] { styles->Item(position)->SetSetting(kStyleItemSetting); });
        IgnoringFailure([&] { styles->Item(position)->SubObject()->SetSetting(kStyleItemSetting); });
    }
}

void DocumentEventHandler::DocumentActivated(const std::shared_ptr<IRuzDocument>& document) {
    const std::string procedure = "m_objApplicationEvents_DocumentActivated";
    TrapStep(QualifiedName(procedure), [&] {
        TraceLog::Instance().Trace(procedure);
        TraceDefaultLayerLocatable(document);
        const auto engine = application_.RUZApplication();
        // A document without this interface skips the panes and menus, yet still reaches the
        // caption refresh, which makes its own check.
        if (const auto proxy = QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(document))) {
            const std::string diagramType = proxy->DiagramType();
            std::shared_ptr<ISymbolLibraryPaneControl> symbolLibrary;
            // With an empty diagram type neither pane is touched, and the PPID flag keeps the
            // answer from the drawing before. Otherwise the flag must be set ahead of the menu
            // update, which reads it.
            if (!diagramType.empty()) {
                symbolLibrary = RuzAs<ISymbolLibraryPaneControl>(Pane(*engine, kSymbolLibraryPane).Control());
                isPPIDDocument_ = symbolLibrary->TemplateBasedOn(diagramType) == "PPID";
                RuzAs<IStockpilePaneControl>(Pane(*engine, kStockpilePane).Control())
                    ->DocumentActivated(diagramType, proxy->DiagramId());
            }
            services_.CommandStates().UpdateMenusForDocument(engine, proxy, isPPIDDocument_);
            if (symbolLibrary) symbolLibrary->ResetTree(diagramType);
        }
        RefreshWindowCaptions(document);
        TraceLog::Instance().Trace("End " + procedure);
        TraceDefaultLayerLocatable(document);
    });
}

void DocumentEventHandler::OnBeforeDocumentClose(const std::shared_ptr<IRuzDocument>& document, bool saving,
                                                 bool& cancel) {
    // Set outside the trap, so the handler never holds up a closing, even when a later step fails.
    cancel = false;
    TrapStep("", [&] {
        IRuzDocument& closing = RuzRequire(document);
        if (closing.name().ends_with(".qbn")) return;  // the editor's own files, matched as "*.qbn"
        if (const auto proxy = QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(document))) {
            // The id and status joined by a blank, such as "D17 1", form the key under which the
            // queue and the operations know the drawing. All of this has to happen now, while the
            // document is still open and its proxy can be asked.
            const std::string drawing = proxy->DiagramId() + " " + proxy->Status();
            services_.ChangeQueue().DropChangesOf(document, drawing);
            services_.Operations().DrawingClosed(drawing);
            services_.Opener().CloseServerDoc(proxy);
            services_.Pump().DrawingClosing(proxy->DiagramId(), proxy->Status());
            services_.RemoveDocumentAnnotationMap(proxy->DiagramId(), proxy->Status());
            services_.Highlighter().ForgetDrawing(proxy->DiagramId());
        }
        const auto engine = application_.RUZApplication();
        // Only remembers the folder, also for a document without a proxy; deleting waits for
        // DeleteTemporaryFolders.
        AddTemporaryFolder(ProxyUtilities::DocumentClientId(document));
        // The event comes before the closing, so this document is still counted: a count of 1
        // means that none will be left, and 2 that one stays open.
        if (engine->Documents()->Count() < 2 && !services_.Exiting())
            engine->SetCommandEnabled(kCloseDrawingCommand, false);
        Settings settings;
        settings.SetStockpileVisible(Pane(*engine, kStockpilePane).Visible());
        settings.SetSymbolLibraryVisible(Pane(*engine, kSymbolLibraryPane).Visible());
        settings.SetGapBarVisible(Pane(*engine, kGappingPane).Visible());
        // Pane visibility is stored above on either kind of closing, but the grid only when the
        // drawing is saved. It is taken from the first window alone.
        if (!saving) return;
        auto& window = RuzRequire(closing.Windows()->Item(1));
        PreferenceSets::SetPrefString(kPreferenceSection, kGridSpacing, XML_IO::XMLWriteDbl(window.GridSpacing()));
        PreferenceSets::SetPrefDWORD(kPreferenceSection, kGridIndexCount, window.GridIndexCount());
    });
}

void DocumentEventHandler::OnBeforeActiveWindowChanged(const ObjectPtr& window) {
    TrapStep(QualifiedName("m_objApplicationEvents_BeforeActiveWindowChanged"), [&] {
        TraceLog::Instance().Trace("m_objApplicationEvents_BeforeActiveWindowChanged");
        RefreshCaptionsOfWindow(window);
    });
}

void DocumentEventHandler::OnBeforeWindowClose(const ObjectPtr& window) {
    TrapStep(QualifiedName("m_objApplicationEvents_BeforeWindowClose"), [&] {
        if (!services_.Exiting()) RefreshCaptionsOfWindow(window);
    });
}

// Objects that are not engine windows are ignored. The document is found through the window's
// sheet, so a window without one raises an error into the calling event's trap.
void DocumentEventHandler::RefreshCaptionsOfWindow(const ObjectPtr& window) {
    if (const auto engineWindow = AsEngineWindow(window))
        RefreshWindowCaptions(RuzRequire(engineWindow->Sheet()).Document());
}

void DocumentEventHandler::OnSheetCreated(const std::shared_ptr<IRuzSheet>& sheet) {
    TrapStep(QualifiedName("m_objApplicationEvents_SheetCreated"), [&] {
        TraceLog::Instance().Trace("m_objApplicationEvents_SheetCreated");
        IRuzSheet& created = RuzRequire(sheet);
        auto& layers = RuzRequire(created.Layers());
        // The active layer is noted before the pending one is added and activated again
        // afterwards, so that new objects do not land on the pending layer.
        const auto current = layers.ActiveLayer();
        layers.Add(CLayerSvcs::kPendingLayer);
        RuzRequire(current).Activate();
        CLayerSvcs::GivePendingLook(created, CLayerSvcs::kPendingLayer);
    });
}

void DocumentEventHandler::OnValidateLocatedObject(int32_t kind, const std::shared_ptr<IRuzObject>& object,
                                                   bool& reject) {
    TrapStep(QualifiedName("m_objApplicationEvents_ValidateLocatedObject"), [&] {
        // For other kinds the object is not looked at and may be null. 2D symbols pass without the
        // document check; anything else must belong to the active document. The flag is only ever
        // raised here, so a rejection already made stands.
        if (kind != kLocateByUser || RuzRequire(object).Type() == ruzSymbol2d) return;
        const auto engine = application_.RUZApplication();
        const auto active = engine->ActiveDocument();
        if (!engine->IsObjectInDocument(object, active)) reject = true;
    });
}

void DocumentEventHandler::RefreshWindowCaptions(const std::shared_ptr<IRuzDocument>& document) {
    if (!document) return;
    const auto proxy = QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(document));
    // A drawing with a blank status or id keeps the captions the editor gave it.
    if (!proxy || TrimBlanks(proxy->Status()).empty() || TrimBlanks(proxy->DiagramId()).empty())
        return;
    const auto windows = document->Windows();
    const int32_t count = windows->Count();
    for (int32_t n = 1; n <= count; ++n) {
        // Read afresh per window: the drawing may change while the captions are set.
        const int32_t status = Variant(proxy->Status()).ToInt32();
        // Read-only matters for status 1 alone: the second window of such a drawing shows
        // "(ReadOnly) :2", while any other status shows its revision name.
        const std::string shown = status == 1 && proxy->ReadOnly() ? "ReadOnly" : DocumentUtilities::RevisionStatusName(status);
        windows->Item(n)->SetCaption("(" + shown + ") :" + std::to_string(n));
    }
}

void DocumentEventHandler::DeleteTemporaryFolders() {
    TrapStep("CHXDwgApp::DeleteTemporaryFolders", [&] {
        for (std::string name : tempFolders_) {
            // Only an existing sub-folder of that exact name is found: a name with a separator,
            // "." or ".." matches none, so nothing outside the temporary folder is touched.
            if (auto folder = FileSystemUtilities::OpenTemporaryFolder(name, false))
                FileSystemPort().DeleteFolder(folder->Path, true);
        }
    });
    // Stands outside the trap, so the list starts anew even when a deletion failed; the remaining
    // names are not tried again.
    tempFolders_.assign(1, "");
}
