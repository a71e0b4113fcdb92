#pragma once
// The drawings as the host and the library's commands name them: by a document reference, the text
// that holds a drawing's server reference, status, load mode and target (app/DocumentReference.h).
// The application object implements it and hands itself out as IHXDwgApp::Drawings.

#include <memory>

#include "UserServiceInclude/IHXDocument.h"
#include "UserServiceInclude/IRuzObject.h"
#include "platform/automation/AutomationObject.h"
#include "platform/automation/Variant.h"

class IHXDwgDrawings : public virtual AutomationObject {
public:
    /// The engine document of the open drawing the reference names, found through its document map;
    /// nothing when the drawing is not open. Fails with 13 for a reference that is not text.
    virtual std::shared_ptr<IRuzObject> Find(const Variant& reference) = 0;
    /// Opens the drawing the reference names from the server and gives its document proxy; nothing
    /// when the drawing is not open afterwards. Fails with 13 for a reference that is not text, and
    /// with the server's failure.
    virtual std::shared_ptr<IHXDocument> OpenDrawing(const Variant& reference) = 0;

    // Printing and comparing; both end silently on a failure.
    /// Opens the drawing and prints it on the editor's default printer with its default settings.
    virtual void PrintDrawing(const Variant& reference) = 0;
    /// Opens the first drawing and asks the server to compare the two; the server's answer changes
    /// the drawing when it arrives.
    virtual void CompareDrawings(const Variant& reference1, const Variant& reference2) = 0;
};
