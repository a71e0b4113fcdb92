#pragma once
// The in-memory drawing engine's application: the root of the object tree and what the host hands
// the library. It keeps the open documents in the order they were opened, the active document, the
// status-bar text, the commands run (starting the command classes registered for them), the enabled
// and checked states set for commands (the last setting of a command wins), the highlight colour,
// the dynamics displays made, the library's application object (`dbserver`) and the subscribers to
// its events, which it calls synchronously. It owns the engine's one EngineCalls, so a test reaches
// fault injection here. Documents are made and opened through the stand-in's own members
// (AddDocument, OpenDocument), command objects through NewCommand; the library only sees
// IRuzApplication. Including this header brings in every kind of engine object, for tests and the
// host.
//
//   auto engine = EngineApplication::Create();
//   auto document = engine->AddDocument();      // "Document1" with "Sheet1", now active

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/automation/ScopeGuard.h"
#include "platform/engine/EngineCommand.h"
#include "platform/engine/EngineConics.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineDocument.h"
#include "platform/engine/EngineDynamicsDisplay.h"
#include "platform/engine/EngineGeometryServices.h"
#include "platform/engine/EngineLinearPrimitives.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/EnginePanes.h"
#include "platform/engine/EngineSmartLabel.h"
#include "platform/engine/EngineSymbol.h"
#include "platform/engine/EngineTextBox.h"

class EngineApplication : public EngineObject, public IRuzApplication {
public:
    /// The handle the engine gives for its main window.
    static constexpr int32_t kMainWindowHandle = 0x00010010;

    static std::shared_ptr<EngineApplication> Create();

    std::shared_ptr<IRuzDocuments> Documents() override;
    std::shared_ptr<IRuzDocument> ActiveDocument() override;
    std::shared_ptr<IRuzSelectSet> SelectSet() override;
    int32_t hwnd() override;
    int32_t WindowState() override { return Read("WindowState", windowState_); }
    void SetWindowState(int32_t state) override { Write("WindowState", windowState_, state); }
    bool IsObjectInDocument(const std::shared_ptr<IRuzObject>& object,
                            const std::shared_ptr<IRuzObject>& document) override;
    bool Interactive() override;
    void SetInteractive(bool interactive) override;
    std::string StatusBar() override;
    void SetStatusBar(const std::string& text) override;
    void SetStatusBarIndicators(const std::vector<int32_t>& ids) override;
    void SetStatusBarPaneInfo(int32_t pane, int32_t id, int32_t style, int32_t width) override;
    void SetStatusBarPaneText(int32_t pane, const std::string& text, bool update) override;
    bool Visible() override;
    void SetVisible(bool visible) override;
    std::string Text117() override;
    void SetText117(const std::string& text) override;
    void Quit() override;
    void RunCommand(int32_t command) override;
    /// Records the macro's text; this editor has no macros to run.
    void RunMacro(const std::string& text) override;
    void SetCommandEnabled(int32_t command, bool enabled) override;
    void SetCommandChecked(int32_t command, bool checked) override;
    std::string Caption() override;
    void SetCaption(const std::string& caption) override;
    bool ScreenUpdating() override;
    void SetScreenUpdating(bool on) override;
    std::shared_ptr<IRuzSymbolLibraryService> SymbolLibrary() override;
    std::shared_ptr<IRuzGeometryServices> GeometryServices() override;
    std::shared_ptr<IRuzLocateFilter> CreateLocateFilter() override;
    int32_t HighlightColor() override;
    std::shared_ptr<IRuzDynamicsDisplay> AddDynamicsDisplay2d() override;
    ObjectPtr dbserver() override;
    /// The engine itself: this stand-in is its own host application.
    std::shared_ptr<IRuzApplication> RUZApplication() override;
    void SetDbserver(const ObjectPtr& server) override;
    /// The first window of the active document.
    std::shared_ptr<IRuzWindow> ActiveWindow() override;
    std::shared_ptr<IRuzCollection<IRuzPane>> Panes() override;
    std::shared_ptr<IRuzCollection<IRuzApplicationItem>> Items() override;
    void Advise(const std::shared_ptr<IRuzApplicationEvents>& events) override;
    void Unadvise(const std::shared_ptr<IRuzApplicationEvents>& events) override;

    /// Counts the calls made on the engine and injects failures.
    EngineCalls& Calls() { return *Counter(); }
    /// Opens a new document of the kind (ruzDocument or ruzHXDocument) with one sheet and makes it
    /// the active one; raises SheetCreated for the sheet, DocumentOpened (kind 1, new), then
    /// DocumentActivated.
    /// It is named `name`, or a fresh "Document<n>" when that is empty.
    std::shared_ptr<EngineDocument> AddDocument(int32_t type = ruzDocument, const std::string& name = "");
    /// Opens a document saved by EngineDocument::SaveAs, as AddDocument does, but with
    /// DocumentOpened of kind 2 (from a file) and no SheetCreated: its sheets were made before. Fails when the file
    /// cannot be read, is not a drawing, or a document of its name is open already. With
    /// `freshName` (as the documents collection opens files) it gets a fresh "Document<n>" name
    /// instead, so a copy of an open drawing opens beside it.
    std::shared_ptr<EngineDocument> OpenDocument(const std::string& path, bool freshName = false);
    /// Opens a new document as AddDocument does, but hidden: the active document stays.
    std::shared_ptr<EngineDocument> AddHiddenDocument();
    /// What the clipboard holds: it draws the copied objects onto the sheet pasted into.
    void SetClipboard(std::function<void(EngineSheet&)> contents) { clipboard_ = std::move(contents); }
    /// Draws the clipboard onto a sheet; an empty clipboard draws nothing.
    void PasteClipboard(EngineSheet& sheet) {
        if (clipboard_) clipboard_(sheet);
    }
    /// Lets a folder of symbols belong to the template of a diagram type (names exact).
    void AddTemplateFolder(const std::string& folder, const std::string& diagramType);
    /// The user moves to another window: raises BeforeActiveWindowChanged with the window, then
    /// makes its document the active one.
    void ChangeActiveWindow(const std::shared_ptr<EngineWindow>& window, const std::shared_ptr<EngineDocument>& document);
    /// The user picks an object: raises ValidateLocatedObject with the kind of locate and gives
    /// whether a subscriber rejected it.
    bool OfferLocatedObject(int32_t kind, const std::shared_ptr<IRuzObject>& object);
    /// The panes' controls, for tests to script and read.
    EngineSymbolLibraryControl& SymbolLibraryControl() { return *symbolLibraryControl_; }
    EngineStockpileControl& StockpileControl() { return *stockpileControl_; }
    EnginePanes& PaneList() { return *dockedPanes_; }
    /// Adds an entry to the item collection.
    std::shared_ptr<EngineApplicationItem> AddItem(const std::string& name);
    /// Makes an open document the active one; raises DocumentActivated when it was not.
    void Activate(const std::shared_ptr<EngineDocument>& document);
    /// A command of this editor, for running a command class of the library.
    std::shared_ptr<EngineCommand> NewCommand();
    /// What the editor makes when a registered command runs: the command class, handed its command
    /// object. The editor keeps it while the command runs.
    using CommandClass = std::function<std::shared_ptr<void>(const std::shared_ptr<EngineCommand>&)>;
    /// Registers a command class under its command number, as the host registers the library's
    /// commands: RunCommand of that number then starts a new one, at once, or once the outermost
    /// event being raised has returned, as the editor starts a command when control comes back to it.
    void RegisterCommand(int32_t command, CommandClass make) { commandClasses_[command] = std::move(make); }
    /// The commands run so far, in order.
    const std::vector<int32_t>& CommandsRun() const { return commands_; }
    /// The texts of the macros run so far, in order.
    const std::vector<std::string>& MacrosRun() const { return macros_; }
    /// The state last set for a command; nothing when none was set.
    std::optional<bool> CommandEnabled(int32_t command) const;
    std::optional<bool> CommandChecked(int32_t command) const;
    /// One enabled-state or check-state call, with the id exactly as passed.
    struct CommandStateCall {
        bool Check = false;  ///< a check-state call; else an enabled-state call
        int32_t Command = 0;
        bool Value = false;
        bool operator==(const CommandStateCall&) const = default;
    };
    /// Every enabled-state and check-state call, in order.
    const std::vector<CommandStateCall>& CommandStateLog() const { return commandStateLog_; }
    void ClearCommandStateLog() { commandStateLog_.clear(); }
    /// Whether those calls are logged (the default); a long run turns the log off so it does not grow.
    void KeepCommandStateLog(bool keep) {
        keepCommandStates_ = keep;
        if (!keep) std::vector<CommandStateCall>().swap(commandStateLog_);
    }
    void SetHighlightColor(int32_t color) { highlightColor_ = color; }
    /// One pane of the status bar as it was last set.
    struct StatusPane {
        int32_t Id = 0;
        int32_t Style = 0;
        int32_t Width = 0;
        std::string Text;
    };
    /// Every text the status bar was given, in order.
    const std::vector<std::string>& StatusBarHistory() const { return statusBarHistory_; }
    const std::vector<int32_t>& StatusBarIndicators() const { return indicators_; }
    StatusPane StatusBarPane(int32_t pane) const;
    /// Every caption set and every screen-updating switch, in order.
    const std::vector<std::string>& CaptionHistory() const { return captionHistory_; }
    const std::vector<bool>& ScreenUpdatingHistory() const { return screenUpdatingHistory_; }
    /// Raises InIdle to the subscribers, as the editor does whenever it waits for the user.
    void RaiseIdle();
    /// True once Quit has run.
    bool HasQuit() const { return quit_; }
    /// The dynamics displays made so far, in order.
    const std::vector<std::shared_ptr<EngineDynamicsDisplay>>& DynamicsDisplays() const { return displays_; }

    /// Calls `raise` with every live subscriber, in subscription order; then, once the outermost
    /// event has returned, starts the registered commands asked for meanwhile.
    template <class F>
    void Raise(F&& raise) {
        {
            ++raising_;
            ScopeGuard back([this] { --raising_; });
            const auto subscribers = subscribers_;  // a handler may subscribe or unsubscribe
            for (const auto& weak : *subscribers)
                if (auto events = weak.lock()) raise(*events);
        }
        if (raising_ == 0) StartPendingCommands();
    }

    /// Raises NotifyModify for one object.
    void RaiseModified(std::shared_ptr<IRuzObject> object, bool isNew);

    /// Closes an open document (IRuzDocument::Close): asks the subscribers, saves when asked to,
    /// takes it out of the tree and activates the last document still open.
    void CloseDocument(EngineDocument& document, bool save);

protected:
    bool CanBeDeleted() const override { return false; }
    void ChildRemoved(EngineObject& child) override;

private:
    friend class EngineFile;
    EngineApplication(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application, int32_t type);
    /// Puts the document in the tree and raises its events; `kind` 1 for a new one (whose sheets
    /// are announced), 2 for one from a file.
    void Admit(const std::shared_ptr<EngineDocument>& document, const std::string& name, int32_t kind);
    void Open(const std::shared_ptr<EngineDocument>& document, const std::string& name, int32_t kind);
    void StartPendingCommands();
    /// Makes the registered command's class and starts it; it is kept until it has ended, or until
    /// another command starts or the editor quits.
    void StartCommand(int32_t command);

    std::weak_ptr<EngineDocument> active_;
    bool interactive_ = true;
    std::string statusBar_;
    std::vector<std::string> statusBarHistory_;
    std::vector<int32_t> indicators_;
    std::map<int32_t, StatusPane> panes_;
    bool visible_ = false;
    bool quit_ = false;
    std::string text117_ = "Sketch";
    std::vector<int32_t> commands_;
    std::vector<std::string> macros_;
    std::map<int32_t, CommandClass> commandClasses_;
    std::vector<int32_t> pendingCommands_;
    std::shared_ptr<void> runningClass_;
    std::shared_ptr<EngineCommand> runningCommand_;
    int32_t raising_ = 0;  // depth of the events being raised
    std::string caption_;
    std::vector<std::string> captionHistory_;
    bool screenUpdating_ = true;
    int32_t windowState_ = 0;
    std::vector<bool> screenUpdatingHistory_;
    std::map<int32_t, bool> enabled_;
    std::map<int32_t, bool> checked_;
    std::vector<CommandStateCall> commandStateLog_;
    bool keepCommandStates_ = true;
    int32_t highlightColor_ = 0x00FF00FF;  // magenta
    std::shared_ptr<EngineGeometryServices> geometryServices_;
    std::function<void(EngineSheet&)> clipboard_;
    std::set<std::pair<std::string, std::string>> templateFolders_;
    std::vector<std::shared_ptr<EngineDynamicsDisplay>> displays_;
    std::weak_ptr<AutomationObject> dbserver_;
    std::vector<RuzModifiedElement> modified_;  // what NotifyModify is reading; empty between events
    // Replaced, never changed, as subscribers come and go: an event holds on to the list it began
    // with, and raising one copies nothing.
    using Subscribers = std::vector<std::weak_ptr<IRuzApplicationEvents>>;
    std::shared_ptr<const Subscribers> subscribers_ = std::make_shared<Subscribers>();
    std::shared_ptr<EngineSymbolLibraryControl> symbolLibraryControl_;
    std::shared_ptr<EngineStockpileControl> stockpileControl_;
    std::shared_ptr<EnginePanes> dockedPanes_;
    std::shared_ptr<EngineApplicationItems> items_;
};
