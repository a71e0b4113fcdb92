// Printing and comparing server drawings, and the print events. Printing keeps two faces of the
// smart labels apart: the printed drawing shows them with the "_Print" twins of the label display
// options, the screen with the view options.
#include <string>

#include "UserServiceInclude/IHXDataServiceCall.h"
#include "UserServiceInclude/IHXWorkspace.h"
#include "annotations/LabelUtilities.h"
#include "app/CHXDwgApp.h"
#include "app/DocumentReference.h"
#include "app/DrawingRequests.h"
#include "platform/automation/ErrorTrap.h"

namespace {

constexpr char kPrintSuffix[] = "_Print";

}  // namespace

void CHXDwgApp::OnBeforeDocumentPrinted(const std::shared_ptr<IRuzDocument>& document) {
    RefreshPrintedLabels(document, kPrintSuffix);
}

void CHXDwgApp::OnAfterDocumentPrinted(const std::shared_ptr<IRuzDocument>& document) {
    RefreshPrintedLabels(document, "");
}

void CHXDwgApp::RefreshPrintedLabels(const std::shared_ptr<IRuzDocument>& document, const char* suffix) {
    bool differs = false;
    for (const char* name : LabelUtilities::kDisplayOptionNames)
        if (!(Options(name) == Options(std::string(name) + kPrintSuffix))) {
            differs = true;
            break;
        }
    if (!differs) return;
    LabelUtilities::LabelDisplay display{};
    LabelUtilities::GetOptions(*this, display, suffix);
    LabelUtilities::RefreshLabels(*this, document, display);
}

void CHXDwgApp::PrintDrawing(const Variant& reference) {
    IgnoringFailure([&] {
        std::shared_ptr<IRuzObject> document;
        if (auto drawing = OpenDrawing(reference)) document = drawing->RUZobject();
        if (document) RuzAs<IRuzDocument>(document)->PrintOut({});
    });
}

// The server answers with compare operations in a later message; nothing waits for it here.
void CHXDwgApp::CompareDrawings(const Variant& reference1, const Variant& reference2) {
    IgnoringFailure([&] {
        const auto opened = OpenDrawing(reference1);
        const DocumentReference second = DocumentReference::Read(reference2);
        const DocumentReference first = DocumentReference::Read(reference1);
        using namespace DrawingRequests;
        SendCall(*this, "DwgAppDiagram::CompareDiagrams", Execution::NotWaited, [&](IHXDataServiceCall& call) {
            call.SetDrawingCall(true);
            call.BeginRequest();
            call.OpenElement("CompareDiagrams");
            call.OpenElement("Diagram1");
            call.AddAttribute("DocumentId1", Variant(first.ServerReference));
            call.AddAttribute("Status1", Variant(first.Status));
            call.CloseElement("Diagram1");
            call.OpenElement("Diagram2");
            call.AddAttribute("DocumentId2", Variant(second.ServerReference));
            call.AddAttribute("Status2", Variant(second.Status));
            call.CloseElement("Diagram2");
            call.CloseElement("CompareDiagrams");
        });
    });
}
