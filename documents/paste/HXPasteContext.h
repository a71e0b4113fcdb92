#pragma once
// One paste of engineering items into the active drawing. InitialisePaste pastes the clipboard into
// a hidden source drawing and checks it there: connectors lose their ties to sheet connectors and
// their gaps, sheet connectors and labels without a connected connect point go, the first item's
// workspace is tested (a clipboard with no item that names one counts as another workgroup's, and
// nothing of another workgroup can be pasted), and the objects worth pasting are chosen (symbols
// only from the target's template folders, a label with the item it reports on). DoPaste copies the
// chosen objects into the target and, for a drawing of the server, records every pasted item in one
// transaction of the target, in three passes (top-level objects, connectors, free labels); an
// object whose step fails is passed over with a report rather than sent unfinished. A glue whose
// item was not pasted goes as in a paste the change queue sends: an arrow in it leaves the paste, a
// note in it is sent on its own, and the user is told once the paste is over. Event handling
// and the target's constraint calculation, switched off for the paste, are back as they were on
// every exit. The context closes the source drawing, unsaved, when it is let go.
//
//   auto paste = app->InitialisePaste();
//   if (paste->CanPasteObjects()) { int32_t type = PasteTypes::Copy; paste->DoPaste(type); }

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/library/IHXDocument.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "UserServiceInclude/library/IHXPasteContext.h"
#include "documents/paste/PastedItemCopies.h"

class HXPasteContext : public IHXPasteContext {
public:
    HXPasteContext() = default;
    ~HXPasteContext() override;
    HXPasteContext(const HXPasteContext&) = delete;
    HXPasteContext& operator=(const HXPasteContext&) = delete;

    /// Pastes the clipboard into a new hidden drawing and checks what came. False, with the failure
    /// text "Unexpected error attempting to paste objects", when a step failed (it is reported
    /// under "HXPasteContext::InitialisePaste(" + step + ")"), and on a second call.
    bool InitialisePaste(const std::shared_ptr<IRuzApplication>& engine, const std::shared_ptr<IHXDwgApp>& application);
    const std::shared_ptr<IRuzDocument>& SourceDocument() const { return sourceDocument_; }
    const std::shared_ptr<IRuzDocument>& TargetDocument() const { return targetDocument_; }
    /// The objects chosen for pasting, in the source drawing.
    const std::vector<std::shared_ptr<IRuzObject>>& PastedObjects() const { return pasted_; }

    // IHXPasteContext
    bool IsSameWorkGroup() override { return sameWorkGroup_; }
    bool CanCloneAndLink() override { return canClone_ && canLink_ && !notEditable_; }
    bool CanPasteObjects() override { return canPaste_; }
    std::string FailureReason() override { return failureReason_; }
    bool DoPaste(int32_t& pasteType) override;
    void Range(double& xMinimum, double& yMinimum, double& xMaximum, double& yMaximum) override;
    /// Moves connectors only at their vertices of status 3, and nothing inside a smart label.
    void Transform(const std::shared_ptr<IRuzTransform>& transform) override;
    void GetCentroid(double& x, double& y) override;
    bool CanClone() override { return canClone_; }
    bool CanLink() override { return canLink_ && !notEditable_; }

private:
    void PreProcessPastedObjects();
    void CheckWorkgroup();
    void DetachSheetConnector(const std::shared_ptr<IRuzObject>& connector, int32_t end);
    void PreProcessSmartLabel(const std::shared_ptr<IRuzObject>& label);
    void CheckSymbolLibrary();
    bool IsInTemplate(const std::shared_ptr<IRuzObject>& object, IRuzSymbolLibraryService& library,
                      const std::string& diagramType);
    /// The item a glue (a smart label without a proxy, holding a note, an arrow or a connect point)
    /// is glued to; nothing when it hangs on no item.
    std::shared_ptr<IRuzObject> GluedTo(const std::shared_ptr<IRuzObject>& glue);
    void CopyIntoTarget(const std::shared_ptr<IHXDocument>& document, int32_t pasteType, bool serverDrawing);
    void PostProcessPastedObjects(const std::shared_ptr<IHXDocument>& document,
                                  const std::vector<std::shared_ptr<IRuzObject>>& copies, int32_t pasteType);
    /// A glue without a proxy of its own, pasted on the sheet; False when it left the paste.
    bool PostProcessPastedGlue(IHXDwgTransaction& transaction, const std::shared_ptr<IRuzObject>& glue, int32_t pasteType);
    void PostProcessPastedPrimitive(IHXDwgTransaction& transaction, const std::shared_ptr<IRuzObject>& object);
    void PostProcessPastedHXObject(IHXDwgTransaction& transaction, const std::shared_ptr<IHXObject>& proxy, int32_t pasteType);
    static void TransformObject(const std::shared_ptr<IRuzObject>& connector, const std::shared_ptr<IRuzTransform>& transform);
    /// The drawing objects of the source sheet, as they are now.
    std::vector<std::shared_ptr<IRuzObject>> SourceObjects();
    std::shared_ptr<IHXObject> ProxyOf(const std::shared_ptr<IRuzObject>& object);
    std::shared_ptr<IHXDocument> TargetProxy();
    void CleanupPastedObjects() { pasted_.clear(); }

    bool initialised_ = false;
    std::shared_ptr<IRuzApplication> engine_;
    std::shared_ptr<IHXDwgApp> application_;
    std::shared_ptr<IHXDwgProxyFactory> factory_;
    std::shared_ptr<IHXDwgEventMgmt> events_;
    std::shared_ptr<IRuzDocument> sourceDocument_;
    std::shared_ptr<IRuzSheet> sourceSheet_;
    std::shared_ptr<IRuzDocument> targetDocument_;
    std::vector<std::shared_ptr<IRuzObject>> pasted_;
    bool sameWorkGroup_ = false;
    bool canClone_ = false;
    bool canLink_ = false;
    bool notEditable_ = false;
    bool canPaste_ = false;
    bool targetKnown_ = false;
    int32_t outsideTemplate_ = 0;  // objects the template check left out
    PastedItemCopies::LonePasted lone_;  // what DoPaste took apart from its item, told at its end
    std::string failureReason_;
};
