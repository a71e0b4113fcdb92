#pragma once
// A drawing document of the in-memory engine: its sheets (a new document has one, "Sheet1"), the
// active sheet, the status text and the save-on-close flag, and the file it was opened from or saved
// to; its windows (one from the start, tests add more), its select set, its linear styles ("Normal"
// from the start), line patterns and style items ("Normal", with a sub-object), and a switch (off)
// and an integer setting (0) of its own. Saving writes the whole tree, attribute sets included, in the engine's own text format
// (EngineFile.h) through the file-system port; the application opens such files again. The file
// keeps no geometry, styles, windows or selection: a reopened drawing has its objects in their
// initial shape.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineCollection.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/EngineSelectSet.h"
#include "platform/engine/EngineSheet.h"
#include "platform/engine/EngineStyles.h"
#include "platform/engine/EngineWindow.h"

class EngineDocument : public EngineObject, public IRuzDocument {
public:
    /// `type` is ruzDocument or ruzHXDocument.
    EngineDocument(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application, int32_t type);

    std::string StatusText() override;
    void SetStatusText(const std::string& text) override;
    void Close(bool save) override;
    bool SaveOnClose() override;
    void SetSaveOnClose(bool save) override;
    std::shared_ptr<IRuzSheet> ActiveSheet() override;
    /// FullName; fails (5) while the document was never opened from or saved to a file.
    std::string Path() override;
    std::shared_ptr<IRuzObjects> Sheets() override;
    bool ConstraintCalculation() override;
    void SetConstraintCalculation(bool on) override;
    std::shared_ptr<IRuzCollection<IRuzWindow>> Windows() override;
    std::shared_ptr<IRuzSelectSet> SelectSet() override;
    std::shared_ptr<IRuzLinearStyles> LinearStyles() override;
    std::shared_ptr<IRuzCollection<IRuzLinePattern>> LinePatterns() override;
    /// Only counted: they leave the flag that SetConstraintCalculation keeps as it is.
    void CalculateOn() override;
    void CalculateOff() override;
    /// Counted, and also kept apart: ContentsArrivals says how often it was called.
    void Member44() override;
    int32_t ContentsArrivals() const { return contentsArrivals_; }
    void Member39() override;
    /// Writes the document to a file (a path in the library's form, through the file-system port)
    /// and remembers the path; fails when the file cannot be written.
    void SaveAs(const std::string& path) override;
    std::shared_ptr<IRuzStyleResources> StyleResources() override;
    /// Records the values and raises BeforeDocumentPrinted before and AfterDocumentPrinted after,
    /// as the editor does around its print-out.
    void PrintOut(const std::vector<Variant>& arguments) override;
    /// The values of every print-out, in order.
    const std::vector<std::vector<Variant>>& PrintOuts() const { return printOuts_; }
    /// Copies keep names (fresh ones where taken), layers, attribute sets and members, not geometry.
    std::vector<std::shared_ptr<IRuzObject>> CopyObjects(const std::shared_ptr<IRuzDocument>& source,
                                                         const std::vector<std::shared_ptr<IRuzObject>>& objects) override;
    bool Switch() override { return Read("Switch", switch_); }
    void SetSwitch(bool on) override { Write("Switch", switch_, on); }
    int32_t Setting() override { return Read("Setting", setting_); }
    void SetSetting(int32_t value) override { Write("Setting", setting_, value); }
    std::shared_ptr<IRuzCollection<IRuzStyleItem>> StyleItems() override;

    using WindowList = EngineCollection<EngineWindow, IRuzWindow>;
    using StyleList = EngineLinearStyles;
    using PatternList = EngineCollection<EngineLinePattern, IRuzLinePattern>;
    using StyleItemList = EngineCollection<EngineStyleItem, IRuzStyleItem>;

    /// Opens one more window on the document, as the user does.
    std::shared_ptr<EngineWindow> AddWindow();
    /// Closes a window as the user does: raises BeforeWindowClose, then the window goes.
    void CloseWindow(const std::shared_ptr<EngineWindow>& window);

    /// Adds a sheet, named `name` or a fresh "Sheet<n>"; the first sheet becomes the active one.
    /// Raises SheetCreated when the document is open.
    std::shared_ptr<EngineSheet> AddSheet(const std::string& name = "");
    /// Makes one of the document's sheets the active one.
    void Activate(const std::shared_ptr<EngineSheet>& sheet);
    /// Writes the document to the file it came from; fails when it has none.
    void Save();
    /// The file the document was opened from or last saved to; "" when none.
    const std::string& FullName() const { return fullName_; }
    /// Adds a linear style, based on the style named `baseName` when that is not empty; fails when
    /// the name is taken or the base style is missing.
    std::shared_ptr<EngineLinearStyle> AddLinearStyle(const std::string& name, const std::string& baseName = "");
    /// Adds a line pattern; fails when the name is taken. The editor infers the name of a pattern it
    /// recognises, and none for one it does not.
    std::shared_ptr<EngineLinePattern> AddLinePattern(const std::string& name, bool recognised = true);
    /// The collections, for tests and the host (not counted).
    WindowList& WindowsList() { return *windows_; }
    StyleList& Styles() { return *styles_; }
    StyleItemList& StyleItemsList() { return *styleItems_; }
    PatternList& Patterns() { return *patterns_; }
    EngineSelectSet& Selection();
    EngineStyleResources& StyleResourceList() { return *styleResources_; }

protected:
    bool CanBeDeleted() const override { return false; }
    void ChildRemoved(EngineObject& child) override;
    /// Binds the windows made before the document was held by a pointer.
    void Joined() override;

private:
    friend class EngineFile;
    friend class EngineApplication;

    void WriteFile(const std::string& path);

    std::string statusText_;
    bool saveOnClose_ = true;
    bool constraintCalculation_ = true;
    std::weak_ptr<EngineSheet> activeSheet_;
    std::string fullName_;
    std::shared_ptr<WindowList> windows_;
    std::shared_ptr<StyleList> styles_;
    std::shared_ptr<PatternList> patterns_;
    std::shared_ptr<StyleItemList> styleItems_;
    bool switch_ = false;
    int32_t setting_ = 0;
    int32_t contentsArrivals_ = 0;
    std::vector<std::vector<Variant>> printOuts_;
    std::shared_ptr<EngineStyleResources> styleResources_;
    std::shared_ptr<EngineSelectSet> selectSet_;  // made on first use: it needs the document's own pointer
};
