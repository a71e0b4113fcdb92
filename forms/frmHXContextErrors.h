#pragma once
// The error report dialog. After a drawing load whose operation context collected errors, the
// application object sets a caption, hands the dialog the context's errors text and the server
// message being applied, and shows it modally. The dialog lists each error's description, and
// "Write report to file" saves a report holding the errors and the message, through the save dialog
// and the file system port. The dialog owns its parsed errors document and keeps the message element
// (with its document) for as long as it lives.

#include <memory>
#include <string>

#include "forms/HXForm.h"
#include "xml/XmlDom.h"

class frmHXContextErrors : public HXForm {
public:
    /// A dialog captioned "Errors" with an empty list, ready for ErrorReport.
    frmHXContextErrors();

    /// The errors text as the XML document writes it back; "" when the last text given did not
    /// parse, or none was given.
    std::string ErrorReport() const;
    /// Takes an errors text ("<Errors>" with one "Error" element per error): lists each error's
    /// description under a heading that counts them. A text that is not well-formed XML is shown as
    /// it stands and the heading keeps its design text.
    void SetErrorReport(const std::string& text);
    /// The server message element to save with the report; nothing saves none.
    void SetMessageFragment(std::shared_ptr<XmlNodeObject> fragment) { messageFragment_ = std::move(fragment); }

protected:
    void Form_Load() override;
    /// Keeps the window at least 4000 x 3000 twips and lays the controls out in it; a minimised
    /// window is left alone. A failure is reported and leaves the controls where they were.
    void Form_Resize() override;
    void OnClick(const std::string& control) override;

private:
    void UpdateTextFromXML();
    void UpdateText(const std::string& text);
    /// Asks for a file name and saves the report there; a cancelled dialog saves nothing.
    void lblErrorReport_Click();
    /// Writes the report. A failure is reported; what was written by then stays in the file.
    void SaveToFile(const std::string& path);
    /// The errors as the report holds them.
    std::string ReportedErrors() const;

    XmlDocumentPtr errorDocument_;
    std::string unparsedText_;
    std::shared_ptr<XmlNodeObject> messageFragment_;
};
