#pragma once
// A drawing document of the in-memory engine: its sheets (a new document has one, "Sheet1"), the
// active sheet, the status text and the save-on-close flag, and the file it was opened from or saved
// to. Saving writes the whole document, attribute sets included, in the engine's own text format
// (EngineFile.h) through the file-system port; the application opens such files again.

#include <memory>
#include <string>

#include "platform/engine/EngineObject.h"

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
    std::shared_ptr<IRuzObjects> Sheets() override;
    bool ConstraintCalculation() override;
    void SetConstraintCalculation(bool on) override;

    /// Adds a sheet, named `name` or a fresh "Sheet<n>"; the first sheet becomes the active one.
    /// Raises SheetCreated when the document is open.
    std::shared_ptr<EngineSheet> AddSheet(const std::string& name = "");
    /// Makes one of the document's sheets the active one.
    void Activate(const std::shared_ptr<EngineSheet>& sheet);
    /// Writes the document to a file (a path in the library's form, through the file-system port)
    /// and remembers the path; fails when the file cannot be written.
    void SaveAs(const std::string& path);
    /// Writes the document to the file it came from; fails when it has none.
    void Save();
    /// The file the document was opened from or last saved to; "" when none.
    const std::string& FullName() const { return fullName_; }

protected:
    bool CanBeDeleted() const override { return false; }
    void ChildRemoved(EngineObject& child) override;

private:
    friend class EngineFile;
    friend class EngineApplication;

    std::string statusText_;
    bool saveOnClose_ = true;
    bool constraintCalculation_ = true;
    std::weak_ptr<EngineSheet> activeSheet_;
    std::string fullName_;
};
