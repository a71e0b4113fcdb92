#pragma once
// Printing and comparing server drawings (IHXDwgDrawings), and the engine's print events. Printing
// keeps two faces of the smart labels apart: the printed drawing shows them with the "_Print" twins
// of the label display options, the screen with the view options; the labels are redrawn only while
// a pair differs. The application object owns one and forwards to it; it opens drawings, reads the
// options and sends requests through the application's IHXDwgApp, which it is handed.

#include <memory>

#include "foundation/automation/Variant.h"

class IHXDwgApp;
class IRuzDocument;

class DrawingPrinting {
public:
    explicit DrawingPrinting(IHXDwgApp& application) : application_(application) {}
    DrawingPrinting(const DrawingPrinting&) = delete;
    DrawingPrinting& operator=(const DrawingPrinting&) = delete;

    /// Opens the drawing (as OpenDrawing does) and prints it when it is open. No report on a failure.
    void PrintDrawing(const Variant& reference);
    /// Opens the first drawing and asks the server, unwaited, to compare the two; the compare arrives
    /// as server operations later. No report on a failure.
    void CompareDrawings(const Variant& reference1, const Variant& reference2);
    /// Print events: while any label display option differs from its "_Print" twin, the labels are
    /// redrawn with the print values before printing and with the view values after. No trap:
    /// failures reach the engine.
    void OnBeforeDocumentPrinted(const std::shared_ptr<IRuzDocument>& document);
    void OnAfterDocumentPrinted(const std::shared_ptr<IRuzDocument>& document);

private:
    /// Redraws the document's labels with the options named with `suffix` ("_Print" or none).
    void RefreshPrintedLabels(const std::shared_ptr<IRuzDocument>& document, const char* suffix);

    IHXDwgApp& application_;
};
