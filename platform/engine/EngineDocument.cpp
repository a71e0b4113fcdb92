/*
 * Holds a drawing's sheets, windows, styles, patterns and selection, and writes the drawing to a
 * file. Sheets live in the object tree as held objects, while the other lists are collections
 * filled when the document is built or through the Add methods. The active sheet is a weak
 * reference that AddSheet, Activate and ChildRemoved keep pointing at a held sheet. Events go
 * through the owning application and are skipped when there is none. SaveAs and Save share
 * WriteFile, which also records the name that Path returns.
 */
#include "platform/engine/EngineDocument.h"

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "platform/engine/EngineApplication.h"
#include "platform/engine/EngineFile.h"

EngineDocument::EngineDocument(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application,
                               int32_t type)
    : EngineObject(calls, std::move(application), type),
      windows_(std::make_shared<WindowList>(calls)),
      styles_(std::make_shared<StyleList>(calls)),
      patterns_(std::make_shared<PatternList>(calls)),
      styleItems_(std::make_shared<StyleItemList>(calls)),
      styleResources_(std::make_shared<EngineStyleResources>(calls)) {
    if (!IsRuzDocumentType(type)) ThrowEngineArgumentError();
    // This first window gets no document yet, because shared_from_this cannot be used inside a
    // constructor; Joined binds it later.
    windows_->Items().Add(std::make_shared<EngineWindow>(calls));
    AddLinearStyle("Normal");
    styleItems_->Items().Add(std::make_shared<EngineStyleItem>(calls, "Normal", true), "Normal");
}

void EngineDocument::Joined() {
    for (const auto& entry : windows_->Items()) entry.Value->BindDocument(std::static_pointer_cast<EngineDocument>(shared_from_this()));
}

std::shared_ptr<EngineWindow> EngineDocument::AddWindow() {
    auto window = std::make_shared<EngineWindow>(Counter());
    window->BindDocument(std::static_pointer_cast<EngineDocument>(shared_from_this()));
    windows_->Items().Add(window);
    return window;
}

void EngineDocument::CloseWindow(const std::shared_ptr<EngineWindow>& window) {
    // Subscribers hear of the closing while the window is still in the list. The list is searched
    // only afterwards, so a change they make to it is taken into account.
    if (auto application = OwningApplication())
        application->Raise([&](IRuzApplicationEvents& events) { events.BeforeWindowClose(window, Variant()); });
    auto& windows = windows_->Items();
    for (int32_t position = 1; position <= windows.Count(); ++position)
        if (windows.Item(position) == window) {
            windows.Remove(position);
            // Must leave at once, as the removal shifts the positions the loop is counting
            // through.
            return;
        }
}

std::shared_ptr<IRuzCollection<IRuzStyleItem>> EngineDocument::StyleItems() {
    Enter("StyleItems");
    return styleItems_;
}

std::string EngineDocument::StatusText() {
    Enter("StatusText");
    return statusText_;
}

void EngineDocument::SetStatusText(const std::string& text) {
    Enter("StatusText");
    statusText_ = text;
}

void EngineDocument::Close(bool save) {
    Enter("Close");
    auto application = OwningApplication();
    // A document outside the tree, such as one already closed, is left alone, so closing it again
    // does nothing.
    if (application && IsInTree()) application->CloseDocument(*this, save);
}

bool EngineDocument::SaveOnClose() {
    Enter("SaveOnClose");
    return saveOnClose_;
}

void EngineDocument::SetSaveOnClose(bool save) {
    Enter("SaveOnClose");
    saveOnClose_ = save;
}

std::shared_ptr<IRuzSheet> EngineDocument::ActiveSheet() {
    Enter("ActiveSheet");
    return activeSheet_.lock();
}

std::string EngineDocument::Path() {
    Enter("Path");
    // A document that was never written has no path, and asking for one is an error rather than an
    // empty answer.
    if (fullName_.empty()) ThrowEngineArgumentError(NameText() + " has not been saved");
    return fullName_;
}

std::shared_ptr<IRuzObjects> EngineDocument::Sheets() {
    Enter("Sheets");
    return HeldObjectList();
}

bool EngineDocument::ConstraintCalculation() {
    Enter("ConstraintCalculation");
    return constraintCalculation_;
}

void EngineDocument::SetConstraintCalculation(bool on) {
    Enter("ConstraintCalculation");
    constraintCalculation_ = on;
}

std::shared_ptr<IRuzCollection<IRuzWindow>> EngineDocument::Windows() {
    Enter("Windows");
    return windows_;
}

std::shared_ptr<IRuzSelectSet> EngineDocument::SelectSet() {
    Enter("SelectSet");
    // Called for its effect: it makes the selection on first use, so the pointer returned is not
    // null.
    Selection();
    return selectSet_;
}

std::shared_ptr<IRuzLinearStyles> EngineDocument::LinearStyles() {
    Enter("LinearStyles");
    return styles_;
}

std::shared_ptr<IRuzCollection<IRuzLinePattern>> EngineDocument::LinePatterns() {
    Enter("LinePatterns");
    return patterns_;
}

void EngineDocument::CalculateOn() { Enter("CalculateOn"); }

void EngineDocument::CalculateOff() { Enter("CalculateOff"); }

void EngineDocument::Member44() {
    Enter("Member44");
    ++contentsArrivals_;
}

void EngineDocument::Member39() { Enter("Member39"); }

std::shared_ptr<IRuzStyleResources> EngineDocument::StyleResources() {
    Enter("StyleResources");
    return styleResources_;
}

void EngineDocument::PrintOut(const std::vector<Variant>& arguments) {
    Enter("PrintOut");
    auto self = std::static_pointer_cast<EngineDocument>(shared_from_this());
    auto application = OwningApplication();
    if (application)
        application->Raise([&](IRuzApplicationEvents& events) { events.BeforeDocumentPrinted(self, Variant()); });
    // Nothing is printed; the arguments are kept in a list. This happens between the two events,
    // and also when there is no application to raise them.
    printOuts_.push_back(arguments);
    if (application) application->Raise([&](IRuzApplicationEvents& events) { events.AfterDocumentPrinted(self); });
}

std::vector<std::shared_ptr<IRuzObject>> EngineDocument::CopyObjects(
    const std::shared_ptr<IRuzDocument>&, const std::vector<std::shared_ptr<IRuzObject>>& objects) {
    Enter("CopyObjects");
    const auto sheet = activeSheet_.lock();
    if (!sheet) ThrowEngineArgumentError();
    // Every object is checked before the first copy is made, so a foreign object in the list fails
    // the call with nothing to take back.
    std::vector<EngineObject*> originals;
    originals.reserve(objects.size());
    for (const auto& object : objects) {
        originals.push_back(InterfaceCast<EngineObject>(object.get()));
        if (!originals.back()) ThrowEngineArgumentError();
    }
    std::vector<std::shared_ptr<IRuzObject>> copies;
    copies.reserve(objects.size());  // a copy made is always handed back: keeping it cannot fail
    // The copy is whole or absent: tying the copies together fails only before any tie is made, and
    // takes back every copy made, as one that fails part way takes back its own.
    ScopeGuard takeBack([&] {
        // The guard may run while an exception is unwinding, when a second one escaping from it
        // would end the program.
        IgnoringFailure([&] {
            for (const auto& copy : copies) InterfaceCast<EngineObject>(copy.get())->DeleteByUser();
        });
    });
    for (EngineObject* original : originals) copies.push_back(EngineFile::Copy(*original, *sheet));
    // Waits until all copies exist, because a connector may stand in the list before the connect
    // point its copy must be tied to.
    EngineFile::TieCopies(originals, copies);
    takeBack.Dismiss();
    return copies;
}

EngineSelectSet& EngineDocument::Selection() {
    // Made on demand and not in the constructor, where weak_from_this would still give an empty
    // pointer.
    if (!selectSet_) selectSet_ = std::make_shared<EngineSelectSet>(Counter(), weak_from_this());
    return *selectSet_;
}

std::shared_ptr<EngineLinearStyle> EngineDocument::AddLinearStyle(const std::string& name, const std::string& baseName) {
    // An empty base name means no base; any other must already be in the list, or the lookup
    // decides how the call fails.
    return styles_->AddStyle(name, baseName.empty() ? nullptr : styles_->Items().Item(baseName));
}

std::shared_ptr<EngineLinePattern> EngineDocument::AddLinePattern(const std::string& name, bool recognised) {
    auto pattern = std::make_shared<EngineLinePattern>(Counter(), name, recognised ? name : "");
    patterns_->Items().Add(pattern, name);
    return pattern;
}

std::shared_ptr<EngineSheet> EngineDocument::AddSheet(const std::string& name) {
    auto sheet = std::make_shared<EngineSheet>(Counter(), OwningApplication());
    Adopt(sheet, name, "Sheet");
    // Only the first sheet, or one added when the active sheet is gone, becomes active; later ones
    // leave the choice alone. This precedes SheetCreated, so its subscribers already find an
    // active sheet.
    if (activeSheet_.expired()) activeSheet_ = sheet;
    auto application = OwningApplication();
    if (application && IsInTree())
        application->Raise([&](IRuzApplicationEvents& events) { events.SheetCreated(sheet); });
    return sheet;
}

void EngineDocument::Activate(const std::shared_ptr<EngineSheet>& sheet) {
    const auto* held = HeldObjects().Find(sheet->NameText());
    // The name finds the candidate and the pointer settles it: a sheet of another document with
    // the same name is refused.
    if (!held || held->get() != sheet.get()) ThrowEngineArgumentError();
    activeSheet_ = sheet;
}

void EngineDocument::SaveAs(const std::string& path) {
    Enter("SaveAs");
    WriteFile(path);
}

void EngineDocument::WriteFile(const std::string& path) {
    // The whole text is built before the file is opened, so a failure here leaves an existing file
    // untouched. The name is recorded last, so a failed write keeps the old one.
    const std::string text = EngineFile::Write(*this);
    auto file = FileSystemPort().OpenTextFile(path, TextFileMode::ForWriting, true, TextFileFormat::Ascii);
    file->Write(text);
    file->Close();
    fullName_ = path;
}

void EngineDocument::Save() {
    if (fullName_.empty()) ThrowEngineArgumentError("The document " + NameText() + " has no file to save to");
    WriteFile(fullName_);
}

void EngineDocument::ChildRemoved(EngineObject& child) {
    // Removing some other sheet changes nothing while the active one lives. Otherwise the first
    // sheet left becomes active, or none when the document is empty.
    if (activeSheet_.lock().get() != &child && !activeSheet_.expired()) return;
    const auto& sheets = HeldObjects();
    activeSheet_ = sheets.Count() == 0 ? std::weak_ptr<EngineSheet>()
                                       : InterfaceCast<EngineSheet>(sheets.Item(1));
}
