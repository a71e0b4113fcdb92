/*
 * Switches a drawing's labels to their print settings around a print run, and prints or compares
 * server drawings named by reference. The handlers before and after printing share one helper,
 * which redraws the labels with the "_Print" options or the plain ones. Printing and comparing
 * both open a drawing through the application's drawings, and comparing then sends the server both
 * references. These two drop their failures, while the label handlers set no trap of their own.
 */
#include <string>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgDrawings.h"
#include "UserServiceInclude/library/IHXWorkspace.h"
#include "annotations/LabelUtilities.h"
#include "app/DocumentReference.h"
#include "app/DrawingPrinting.h"
#include "app/DrawingRequests.h"
#include "foundation/automation/ErrorTrap.h"

namespace {

constexpr char kPrintSuffix[] = "_Print";

}  // namespace

void DrawingPrinting::OnBeforeDocumentPrinted(const std::shared_ptr<IRuzDocument>& document) {
    RefreshPrintedLabels(document, kPrintSuffix);
}

void DrawingPrinting::OnAfterDocumentPrinted(const std::shared_ptr<IRuzDocument>& document) {
    RefreshPrintedLabels(document, "");
}

void DrawingPrinting::RefreshPrintedLabels(const std::shared_ptr<IRuzDocument>& document, const char* suffix) {
    // Plain options are compared with their "_Print" twins whatever the suffix, so the calls
    // before and after printing decide alike while the options stay unchanged. One differing pair
    // is enough to redraw the labels both times.
    bool differs = false;
    for (const char* name : LabelUtilities::kDisplayOptionNames)
        if (!(application_.Options(name) == application_.Options(std::string(name) + kPrintSuffix))) {
            differs = true;
            break;
        }
    if (!differs) return;
    LabelUtilities::LabelDisplay display{};
    LabelUtilities::GetOptions(application_, display, suffix);
    LabelUtilities::RefreshLabels(application_, document, display);
}

void DrawingPrinting::PrintDrawing(const Variant& reference) {
    IgnoringFailure([&] {
        std::shared_ptr<IRuzObject> document;
        // A drawing that does not open, or has no engine object, leaves document null and nothing
        // is printed.
        if (auto drawing = application_.Drawings()->OpenDrawing(reference)) document = drawing->RUZobject();
        if (document) RuzAs<IRuzDocument>(document)->PrintOut({});
    });
}

// The server answers with compare operations in a later message; nothing waits for it here.
void DrawingPrinting::CompareDrawings(const Variant& reference1, const Variant& reference2) {
    IgnoringFailure([&] {
        const auto opened = application_.Drawings()->OpenDrawing(reference1);
        // A reference that is not text fails in Read, before the call is built, so no request goes
        // out.
        const DocumentReference second = DocumentReference::Read(reference2);
        const DocumentReference first = DocumentReference::Read(reference1);
        using namespace DrawingRequests;
        SendCall(application_, "DwgAppDiagram::CompareDiagrams", Execution::NotWaited, [&](IHXDataServiceCall& call) {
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
