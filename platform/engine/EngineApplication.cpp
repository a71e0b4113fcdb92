/*
 * Runs an in-memory drawing application: it opens, activates and closes documents, starts commands
 * and tells subscribers what happens. The calls of the library's interface first name themselves
 * through Enter, Read or Write, where they are counted and can be made to fail; host calls such as
 * AddDocument do not. Documents enter the tree through Admit, which raises their events, and
 * Activate moves the weak reference to the active one. Raise keeps a depth count that RunCommand
 * consults, so a command asked for inside an event waits until the outermost event is over.
 */
#include "platform/engine/EngineApplication.h"

#include <algorithm>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/AutomationError.h"
#include "foundation/automation/InterfaceCast.h"
#include "platform/engine/EngineFile.h"
#include "platform/engine/EngineLocateFilter.h"
#include "platform/engine/RecyclingAllocator.h"

namespace {

// The open documents, with the add that opens a new one.
class EngineDocumentList : public EngineObjectList<IRuzDocuments> {
public:
    using EngineObjectList::EngineObjectList;

    std::shared_ptr<IRuzDocument> Add() override {
        Enter("Documents.Add");
        return std::static_pointer_cast<EngineApplication>(Owner())->AddDocument();
    }
    // The unnamed flag has no effect here. The collection asks for a fresh name each time, so the
    // name stored in the file is not used for the document.
    std::shared_ptr<IRuzDocument> Open(const std::string& path, bool) override {
        Enter("Documents.Open");
        return std::static_pointer_cast<EngineApplication>(Owner())->OpenDocument(path, true);
    }
    std::shared_ptr<IRuzDocument> AddHidden() override {
        Enter("Documents.Add");
        return std::static_pointer_cast<EngineApplication>(Owner())->AddHiddenDocument();
    }
};

class EngineSymbolLibraryService : public IRuzSymbolLibraryService, public EngineElement {
public:
    // Holds its own copy of the folder pairs. A folder added through AddTemplateFolder later shows
    // up in the next service SymbolLibrary makes, not in one already handed out.
    EngineSymbolLibraryService(std::shared_ptr<EngineCalls> calls, std::set<std::pair<std::string, std::string>> folders)
        : EngineElement(std::move(calls)), folders_(std::move(folders)) {}
    bool IsFolderInTemplate(const std::string& folder, const std::string& diagramType) override {
        Enter("IsFolderInTemplate");
        return folders_.count({folder, diagramType}) != 0;
    }

private:
    std::set<std::pair<std::string, std::string>> folders_;
};

// Keeps "never set" apart from "set to false": a command without an entry gives nullopt, one that
// was disabled gives an optional holding false.
std::optional<bool> StateOf(const std::map<int32_t, bool>& states, int32_t command) {
    const auto found = states.find(command);
    return found == states.end() ? std::nullopt : std::optional<bool>(found->second);
}

}  // namespace

// The base gets a copy of the calls pointer, since the controls, panes and items made after it
// need the same counter. Moving it there would hand them a null pointer.
EngineApplication::EngineApplication(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application,
                                     int32_t type)
    : EngineObject(calls, std::move(application), type),
      symbolLibraryControl_(std::make_shared<EngineSymbolLibraryControl>(calls)),
      stockpileControl_(std::make_shared<EngineStockpileControl>(calls)),
      dockedPanes_(std::make_shared<EnginePanes>(calls)),
      items_(std::make_shared<EngineApplicationItems>(calls)) {
    // The panes share the control objects held in the members, so what a test scripts through
    // StockpileControl is what the library meets through the pane. "Gapping" has no control.
    dockedPanes_->Items().Add(std::make_shared<EnginePane>(calls, "Stockpile", stockpileControl_), "Stockpile");
    dockedPanes_->Items().Add(std::make_shared<EnginePane>(calls, "Symbol Library", symbolLibraryControl_), "Symbol Library");
    dockedPanes_->Items().Add(std::make_shared<EnginePane>(calls, "Gapping", nullptr), "Gapping");
}

// The constructor cannot hand out a weak pointer to an object no shared_ptr owns yet, so it starts
// with an empty one and BindApplication supplies it afterwards. The constructor is private, which
// is why plain new is used instead of make_shared.
std::shared_ptr<EngineApplication> EngineApplication::Create() {
    std::shared_ptr<EngineApplication> application(
        new EngineApplication(std::make_shared<EngineCalls>(), std::weak_ptr<EngineApplication>(), ruzApplication));
    application->BindApplication(application);
    return application;
}

std::shared_ptr<IRuzDocuments> EngineApplication::Documents() {
    Enter("Documents");
    return MakeRecycled<EngineDocumentList>(Counter(), shared_from_this());
}

std::shared_ptr<IRuzDocument> EngineApplication::ActiveDocument() {
    Enter("ActiveDocument");
    return active_.lock();
}

std::shared_ptr<IRuzWindow> EngineApplication::ActiveWindow() {
    Enter("ActiveWindow");
    const auto document = active_.lock();
    // Collections count from 1, so the first window is Item(1), and the count is checked before it
    // is asked for.
    if (!document || document->WindowsList().Items().Count() == 0) return nullptr;
    return document->WindowsList().Items().Item(1);
}

int32_t EngineApplication::hwnd() {
    Enter("hwnd");
    return kMainWindowHandle;
}

// Climbs from the object through its parents until it meets the document. The object itself is the
// first step, so a document counts as being in itself. Running out of parents, or having no
// document to look for, gives false.
bool EngineApplication::IsObjectInDocument(const std::shared_ptr<IRuzObject>& object,
                                           const std::shared_ptr<IRuzObject>& document) {
    Enter("IsObjectInDocument");
    if (!document) return false;
    for (auto step = InterfaceCast<EngineObject>(object); step; step = step->ParentObject()) {
        if (static_cast<IRuzObject*>(step.get()) == document.get()) return true;
    }
    return false;
}

bool EngineApplication::Interactive() { return Read("Interactive", interactive_); }

void EngineApplication::SetInteractive(bool interactive) { Write("Interactive", interactive_, interactive); }

std::string EngineApplication::StatusBar() {
    Enter("StatusBar");
    return statusBar_;
}

// Reading and setting share the call name "StatusBar", while Caption and SetCaption use two names.
// Counts and injected failures depend on the exact name passed to Enter.
void EngineApplication::SetStatusBar(const std::string& text) {
    Enter("StatusBar");
    statusBar_ = text;
    statusBarHistory_.push_back(text);
}

// The number is recorded before the lookup, so CommandsRun also lists commands that have no class
// registered. Those end here; a registered one starts at once or, while an event is being raised,
// joins the queue.
void EngineApplication::RunCommand(int32_t command) {
    Enter("RunCommand");
    commands_.push_back(command);
    if (!commandClasses_.contains(command)) return;
    if (raising_ > 0) {
        pendingCommands_.push_back(command);
        return;
    }
    StartCommand(command);
}

// Each number leaves the queue before its command starts. Starting one may raise events, whose end
// calls this method again; with 5 and 7 queued, such a nested call finds just 7 and does not start
// 5 twice. The loop looks at the queue afresh each round, so it also ends when Quit empties it.
void EngineApplication::StartPendingCommands() {
    while (!pendingCommands_.empty()) {
        const int32_t command = pendingCommands_.front();
        pendingCommands_.erase(pendingCommands_.begin());
        StartCommand(command);
    }
}

// The number must be registered, as at() throws otherwise; RunCommand checks that before it starts
// or queues one. Start may itself lead to another command, which then takes over both running
// members. Comparing with the local pointer afterwards keeps this call from releasing that newer
// command.
void EngineApplication::StartCommand(int32_t command) {
    const auto started = NewCommand();
    runningCommand_ = started;
    runningClass_ = commandClasses_.at(command)(started);
    started->Start();
    // A command that ended itself is let go; one still running (its dialog hidden, say) is kept.
    if (runningCommand_ != started || !started->Terminated()) return;
    runningClass_.reset();
    runningCommand_.reset();
}

void EngineApplication::RunMacro(const std::string& text) {
    Enter("RunMacro");
    macros_.push_back(text);
}

// The map keeps the latest state whether or not the log is on, so CommandEnabled still answers
// during a long run with logging turned off.
void EngineApplication::SetCommandEnabled(int32_t command, bool enabled) {
    Enter("SetCommandEnabled");
    enabled_[command] = enabled;
    if (keepCommandStates_) commandStateLog_.push_back({false, command, enabled});
}

void EngineApplication::SetCommandChecked(int32_t command, bool checked) {
    Enter("SetCommandChecked");
    checked_[command] = checked;
    if (keepCommandStates_) commandStateLog_.push_back({true, command, checked});
}

std::string EngineApplication::Caption() {
    Enter("Caption");
    return caption_;
}

void EngineApplication::SetCaption(const std::string& caption) {
    Enter("SetCaption");
    caption_ = caption;
    captionHistory_.push_back(caption);
}

bool EngineApplication::ScreenUpdating() { return Read("ScreenUpdating", screenUpdating_); }

void EngineApplication::SetScreenUpdating(bool on) {
    Enter("SetScreenUpdating");
    screenUpdatingHistory_.push_back(on);  // first: a call that fails changes nothing
    screenUpdating_ = on;
}

// NotifyModify names one object at a time: the list that carries it is kept for the next, unless a
// handler announces another change while it reads this one.
void EngineApplication::RaiseModified(std::shared_ptr<IRuzObject> object, bool isNew) {
    std::vector<RuzModifiedElement> nested;
    // A filled modified_ means an earlier change is still being delivered, so this one uses the
    // local list and leaves the handlers' list untouched.
    auto& elements = modified_.empty() ? modified_ : nested;
    // Clears on an exception too. Otherwise modified_ would stay filled and each later change
    // would take the path for nested ones.
    ScopeGuard clear([&] { elements.clear(); });
    elements.push_back({std::move(object), isNew});
    Raise([&](IRuzApplicationEvents& events) { events.NotifyModify(elements); });
}

void EngineApplication::RaiseIdle() {
    Raise([](IRuzApplicationEvents& events) { events.InIdle(nullptr); });
}

std::shared_ptr<EngineCommand> EngineApplication::NewCommand() {
    return std::make_shared<EngineCommand>(Counter(), std::static_pointer_cast<EngineApplication>(shared_from_this()));
}

std::optional<bool> EngineApplication::CommandEnabled(int32_t command) const { return StateOf(enabled_, command); }

std::optional<bool> EngineApplication::CommandChecked(int32_t command) const { return StateOf(checked_, command); }

std::shared_ptr<IRuzSelectSet> EngineApplication::SelectSet() {
    Enter("SelectSet");
    const auto document = active_.lock();
    return document ? document->SelectSet() : nullptr;
}

// Made at the first call and shared from then on, unlike the locate filter, which is new for each
// call.
std::shared_ptr<IRuzGeometryServices> EngineApplication::GeometryServices() {
    Enter("GeometryServices");
    if (!geometryServices_) geometryServices_ = std::make_shared<EngineGeometryServices>(Counter());
    return geometryServices_;
}

std::shared_ptr<IRuzLocateFilter> EngineApplication::CreateLocateFilter() {
    Enter("CreateLocateFilter");
    return std::make_shared<EngineLocateFilter>(Counter());
}

int32_t EngineApplication::HighlightColor() { return Read("HighlightColor", highlightColor_); }

std::shared_ptr<IRuzDynamicsDisplay> EngineApplication::AddDynamicsDisplay2d() {
    Enter("AddDynamicsDisplay2d");
    displays_.push_back(std::make_shared<EngineDynamicsDisplay>(Counter()));
    return displays_.back();
}

std::shared_ptr<IRuzApplication> EngineApplication::RUZApplication() {
    Enter("RUZApplication");
    return std::static_pointer_cast<EngineApplication>(shared_from_this());
}

ObjectPtr EngineApplication::dbserver() {
    Enter("dbserver");
    // The reference is weak, so the application does not keep the library's object alive, and this
    // gives null once its last owner has let go.
    return dbserver_.lock();
}

void EngineApplication::SetDbserver(const ObjectPtr& server) {
    Enter("dbserver");
    dbserver_ = server;
}

// Builds a new list and swaps it in, because a running Raise still walks the old one. A subscriber
// added by a handler hears the next event, not the current one. Advising twice makes two entries,
// and so two calls per event.
void EngineApplication::Advise(const std::shared_ptr<IRuzApplicationEvents>& events) {
    Enter("Advise");
    auto subscribers = std::make_shared<Subscribers>(*subscribers_);
    subscribers->push_back(events);
    subscribers_ = std::move(subscribers);
}

// Removes each entry of this subscriber, so one call undoes repeated Advise calls, and drops
// expired entries on the way. An event already under way keeps its old list and can still reach
// the subscriber while it is alive.
void EngineApplication::Unadvise(const std::shared_ptr<IRuzApplicationEvents>& events) {
    Enter("Unadvise");
    auto subscribers = std::make_shared<Subscribers>(*subscribers_);
    std::erase_if(*subscribers, [&](const auto& weak) { return weak.expired() || weak.lock() == events; });
    subscribers_ = std::move(subscribers);
}

std::shared_ptr<EngineDocument> EngineApplication::AddDocument(int32_t type, const std::string& name) {
    auto document = std::make_shared<EngineDocument>(Counter(), std::static_pointer_cast<EngineApplication>(shared_from_this()), type);
    // The sheet must be there before Open, since Admit announces the sheets it finds in the
    // document.
    document->AddSheet();
    Open(document, name, 1);
    return document;
}

std::shared_ptr<EngineDocument> EngineApplication::OpenDocument(const std::string& path, bool freshName) {
    auto file = FileSystemPort().OpenTextFile(path, TextFileMode::ForReading, false, TextFileFormat::Ascii);
    const std::string text = file->ReadAll();
    file->Close();
    auto document = EngineFile::Read(*this, text, path);
    // Set before Open, so that handlers of DocumentOpened and DocumentActivated already find the
    // path in place.
    document->fullName_ = path;
    Open(document, freshName ? "" : document->NameText(), 2);
    return document;
}

// Goes through Admit instead of Open, which is what leaves the active document unchanged;
// subscribers still get SheetCreated and DocumentOpened.
std::shared_ptr<EngineDocument> EngineApplication::AddHiddenDocument() {
    auto document = std::make_shared<EngineDocument>(Counter(), std::static_pointer_cast<EngineApplication>(shared_from_this()), ruzDocument);
    document->AddSheet();
    Admit(document, "", 1);
    return document;
}

void EngineApplication::AddTemplateFolder(const std::string& folder, const std::string& diagramType) {
    templateFolders_.insert({folder, diagramType});
}

std::shared_ptr<IRuzSymbolLibraryService> EngineApplication::SymbolLibrary() {
    Enter("SymbolLibrary");
    return std::make_shared<EngineSymbolLibraryService>(Counter(), templateFolders_);
}

void EngineApplication::Admit(const std::shared_ptr<EngineDocument>& document, const std::string& name, int32_t kind) {
    // Comes first so that the document is already in the tree, under its final name, when
    // subscribers hear of it.
    Adopt(document, name, "Document");
    if (kind == 1)
        for (const auto& entry : document->HeldObjects()) {
            const auto sheet = InterfaceCast<EngineSheet>(entry.Value);
            Raise([&](IRuzApplicationEvents& events) { events.SheetCreated(sheet); });
        }
    Raise([&](IRuzApplicationEvents& events) { events.DocumentOpened(document, kind, Variant()); });
}

void EngineApplication::Open(const std::shared_ptr<EngineDocument>& document, const std::string& name, int32_t kind) {
    Admit(document, name, kind);
    if (document->IsInTree()) Activate(document);  // a subscriber may have closed it already
}

void EngineApplication::ChangeActiveWindow(const std::shared_ptr<EngineWindow>& window,
                                           const std::shared_ptr<EngineDocument>& document) {
    // Raised before the switch, so a handler that asks for ActiveDocument still gets the one being
    // left.
    Raise([&](IRuzApplicationEvents& events) { events.BeforeActiveWindowChanged(window); });
    Activate(document);
}

// The subscribers are handed the same flag in turn, so the value left by the last one to write it
// is the answer. Without subscribers the object is accepted.
bool EngineApplication::OfferLocatedObject(int32_t kind, const std::shared_ptr<IRuzObject>& object) {
    bool reject = false;
    Raise([&](IRuzApplicationEvents& events) { events.ValidateLocatedObject(kind, object, reject); });
    return reject;
}

std::shared_ptr<IRuzCollection<IRuzPane>> EngineApplication::Panes() {
    Enter("Panes");
    return dockedPanes_;
}

std::shared_ptr<IRuzCollection<IRuzApplicationItem>> EngineApplication::Items() {
    Enter("Items");
    return items_;
}

std::shared_ptr<EngineApplicationItem> EngineApplication::AddItem(const std::string& name) {
    auto item = std::make_shared<EngineApplicationItem>(Counter(), name);
    items_->Items().Add(item);
    return item;
}

// The new document is stored before the event, so handlers see it as active. Activating the
// current one again returns early and raises nothing.
void EngineApplication::Activate(const std::shared_ptr<EngineDocument>& document) {
    if (active_.lock() == document) return;
    active_ = document;
    Raise([&](IRuzApplicationEvents& events) { events.DocumentActivated(document); });
}

void EngineApplication::CloseDocument(EngineDocument& document, bool save) {
    // Keeps the document alive to the end of the call, even if the tree held the last other
    // reference to it.
    auto held = std::static_pointer_cast<EngineDocument>(document.shared_from_this());
    bool cancel = false;
    Raise([&](IRuzApplicationEvents& events) { events.BeforeDocumentClose(held, save, cancel); });
    // A cancelled close leaves the document open and unsaved. Otherwise saving comes before
    // removal, while the document is still in the tree.
    if (cancel) return;
    if (save) document.Save();
    Remove(document);
}

// Acts just when the active document goes; removing another one changes nothing. It counts on the
// child having left the held objects already: with A, B and C open and C active, closing C leaves
// a count of 2, and Item(2) activates B. With none left, there is no active document.
void EngineApplication::ChildRemoved(EngineObject& child) {
    if (active_.lock().get() != &child) return;
    active_.reset();
    const auto& documents = HeldObjects();
    if (documents.Count() > 0) Activate(std::static_pointer_cast<EngineDocument>(documents.Item(documents.Count())));
}

void EngineApplication::SetStatusBarIndicators(const std::vector<int32_t>& ids) {
    Enter("SetIndicators");
    indicators_ = ids;
}

void EngineApplication::SetStatusBarPaneInfo(int32_t pane, int32_t id, int32_t style, int32_t width) {
    Enter("SetPaneInfo");
    // Indexing creates the pane on first use. The text is left as it is, so info and text can be
    // set in either order.
    StatusPane& entry = panes_[pane];
    entry.Id = id;
    entry.Style = style;
    entry.Width = width;
}

void EngineApplication::SetStatusBarPaneText(int32_t pane, const std::string& text, bool) {
    Enter("SetPaneText");
    panes_[pane].Text = text;
}

// Looks the pane up with find, so that reading an unknown pane gives a blank one without adding it
// to the map.
EngineApplication::StatusPane EngineApplication::StatusBarPane(int32_t pane) const {
    auto found = panes_.find(pane);
    return found == panes_.end() ? StatusPane{} : found->second;
}

bool EngineApplication::Visible() {
    Enter("Visible");
    return visible_;
}

void EngineApplication::SetVisible(bool visible) {
    Enter("Visible");
    visible_ = visible;
}

std::string EngineApplication::Text117() {
    Enter("Text117");
    return text117_;
}

void EngineApplication::SetText117(const std::string& text) {
    Enter("Text117");
    text117_ = text;
}

void EngineApplication::Quit() {
    Enter("Quit");
    quit_ = true;
    // Emptied before the event, because Raise would otherwise start the waiting commands on its
    // way out.
    pendingCommands_.clear();
    Raise([](IRuzApplicationEvents& events) { events.ApplicationExit(); });
    // The class goes before the command object it was handed, the same order StartCommand uses.
    runningClass_.reset();
    runningCommand_.reset();
}
