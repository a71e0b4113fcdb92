/*
 * Turns an errors text into a readable list and, on request, into a saved XML report.
 * SetErrorReport parses the text and replaces both the document and the raw text kept beside it,
 * and the list shown and the saved report are built from that pair. A text that did not parse
 * leaves the document empty, which is how ReportedErrors knows to fall back to the raw text.
 * Clicks arrive by control name in OnClick, and Form_Resize recomputes the layout from the control
 * sizes.
 */
#include "forms/frmHXContextErrors.h"

#include "UserServiceInclude/library/HXNames.h"

#include <optional>
#include <string_view>
#include <vector>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/CharSetUtils.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"

namespace {

constexpr char kManyProblems[] = "The following problems occured ";
constexpr char kOneProblem[] = "The following problem occured ";

// The window never gets smaller than this, in twips.
constexpr int32_t kMinimumWidth = 4000;
constexpr int32_t kMinimumHeight = 3000;
constexpr int32_t kMargin = 50;

// The inner size and the controls as designed; Form_Resize lays them out again whenever the
// window is resized.
constexpr int32_t kDesignWidth = 6000;
constexpr int32_t kDesignHeight = 4000;

// The positions are the ones Form_Resize computes for the design size, so the first resize moves
// nothing at 6000 x 4000. Change the two together.
std::vector<FormControl> DesignedControls() {
    return {
        DesignedControl("lblPrompt", ControlKind::Label, kManyProblems, 50, 50, 4000, 255),
        DesignedControl("txtErrors", ControlKind::TextBox, "", 50, 355, 5900, 3070),
        DesignedControl("lblErrorReport", ControlKind::Label, "Write report to file", 50, 3575, 2000, 255),
        DesignedControl("cmdOK", ControlKind::CommandButton, "OK", 4735, 3575, 1215, 375),
        DesignedControl("CommonDialog1", ControlKind::CommonDialog, "", 0, 0, 0, 0),
    };
}

// A text as XML character data, so an errors text that did not parse cannot break the report.
std::string AsCharacterData(const std::string& text) {
    // The text becomes a text node of a throwaway document, so the serializer does the escaping: a
    // bare ampersand or less-than sign comes out as an entity.
    pugi::xml_document holder;
    holder.append_child(pugi::node_pcdata).set_value(text.c_str());
    return XmlText(holder);
}

}  // namespace

// Starts with an empty document rather than a null pointer, because ErrorReport and ReportedErrors
// dereference it without a check.
frmHXContextErrors::frmHXContextErrors()
    : HXForm("Errors", kDesignWidth, kDesignHeight, DesignedControls()), errorDocument_(NewXmlDocument()) {}

std::string frmHXContextErrors::ErrorReport() const { return XmlText(*errorDocument_); }

void frmHXContextErrors::SetErrorReport(const std::string& text) {
    XmlDocumentPtr parsed = ParseXml(text);
    // The document must be replaced before the list is updated, since UpdateTextFromXML reads it.
    // A failed parse also drops the previous errors, so an old report cannot be saved under a new
    // text.
    errorDocument_ = parsed ? parsed : NewXmlDocument();
    unparsedText_ = parsed ? "" : text;
    if (parsed)
        UpdateTextFromXML();
    else
        UpdateText(text);
}

void frmHXContextErrors::UpdateTextFromXML() {
    std::string list;
    int32_t count = 0;
    for (const pugi::xml_node child : errorDocument_->document_element().children()) {
        // Only direct children of the root named exactly "Error" count; comments, text and other
        // elements are passed over.
        if (child.type() != pugi::node_element || std::string_view(child.name()) != "Error") continue;
        const pugi::xml_attribute description = child.attribute("Description");
        // The line break goes before each description, so errors A and B give a blank first line,
        // then A, then B. An attribute that is present but empty gives an empty line, not "Unknown
        // error".
        list += "\r\n";
        list += description ? description.value() : "Unknown error";
        ++count;
    }
    Control("txtErrors").Text = list;
    // The singular heading also serves a document with no errors at all.
    Control("lblPrompt").Text = count > 1 ? kManyProblems : kOneProblem;
}

void frmHXContextErrors::UpdateText(const std::string& text) { Control("txtErrors").Text = text; }

void frmHXContextErrors::Form_Load() { CharSetUtils::SetFormCharset(*this); }

void frmHXContextErrors::Form_Resize() {
    // A minimised window has no useful inner size to lay out, and enlarging it here would change
    // the size it has when restored.
    if (WindowState() == FormWindowState::Minimized) return;
    TrapStep("frmHXContextErrors::Form_Resize", [&] {
        // These setters raise no event, so the handler does not call itself. They also keep the
        // list height positive: an outer height of 3000 leaves 2490 inside and 2490 - 375 - 255 -
        // 300 = 1560 for the list, so Arrange gets no negative size.
        if (ScaleWidth() < kMinimumWidth) SetWidth(kMinimumWidth);
        if (ScaleHeight() < kMinimumHeight) SetHeight(kMinimumHeight);
        const FormControl& prompt = Control("lblPrompt");
        const FormControl& report = Control("lblErrorReport");
        const FormControl& ok = Control("cmdOK");
        const int32_t listTop = kMargin + prompt.Height + kMargin;
        // The 300 is the vertical space between and around the controls: 50 above the heading, 50
        // below it, 150 above the buttons and 50 at the bottom. At an inner height of 4000 the
        // list gets 4000 - 375 - 255 - 300 = 3070 and the buttons start at 355 + 3070 + 150 =
        // 3575.
        const int32_t listHeight = ScaleHeight() - ok.Height - prompt.Height - 300;
        const int32_t buttonsTop = listTop + listHeight + 150;
        Arrange({
            {"lblPrompt", kMargin, kMargin, prompt.Width, prompt.Height},
            {"txtErrors", kMargin, listTop, ScaleWidth() - 2 * kMargin, listHeight},
            {"lblErrorReport", kMargin, buttonsTop, report.Width, report.Height},
            {"cmdOK", ScaleWidth() - ok.Width - kMargin, buttonsTop, ok.Width, ok.Height},
        });
    });
}

void frmHXContextErrors::OnClick(const std::string& control) {
    if (EqualsIgnoringCase(control, "lblErrorReport")) lblErrorReport_Click();
    if (EqualsIgnoringCase(control, "cmdOK")) Hide();
}

void frmHXContextErrors::lblErrorReport_Click() {
    const SaveDialogRequest request{
        "xml", "xml (*.xml)|*.xml",
        SaveDialogFlags::OverwritePrompt | SaveDialogFlags::PathMustExist | SaveDialogFlags::NoReadOnlyReturn, ""};
    const std::optional<std::string> path = UserInterfacePort().ShowSaveDialog(request);
    if (!path) return;
    SaveToFile(*path);
}

void frmHXContextErrors::SaveToFile(const std::string& path) {
    TrapStep("frmHXContextErrors::SaveToFile", [&] {
        // The root element is written by hand around parts that are serialized separately, so the
        // closing line below must match this name.
        const std::string opening =
            std::string("<ErrorReport App = \"") + HXNames::ApplicationName + "\" Date = \"" + ClockPort().NowText() + "\" >";
        auto file = FileSystemPort().OpenTextFile(path, TextFileMode::ForWriting, true, TextFileFormat::Ascii);
        file->WriteLine(opening);
        file->Write(ReportedErrors());
        if (messageFragment_) file->Write(XmlText(messageFragment_->Node));
        file->WriteLine("</ErrorReport>");
        file->Close();
    });
}

// The errors element as parsed; a text that did not parse goes in as it came, escaped.
std::string frmHXContextErrors::ReportedErrors() const {
    // An empty document has no root element, so the null node selects the raw text. With no text
    // ever given, that is an empty string.
    const pugi::xml_node errors = errorDocument_->document_element();
    return errors ? XmlText(errors) : AsCharacterData(unparsedText_);
}
