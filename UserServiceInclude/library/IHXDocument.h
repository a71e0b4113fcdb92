#pragma once
// What the host and the rest of the library ask of one drawing: its identity on the server, its
// rights and state, its categories, and the engine objects drawn for server items. The document
// proxy implements it over the "HXDocument" attribute set of its engine document; the proxy factory
// hands it out for a document tagged as proxy type 0. Members are in the interface's slot order.
//
// Without the attribute set (a document that was never tagged) every accessor answers its default.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/library/IHXCategory.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IHXDocument : public virtual AutomationObject {
public:
    /// Identity: positions 1 to 5 of the set; "" without it. Engine failures pass to the caller
    /// (9 "Subscript out of range" for a set shorter than five).
    virtual std::string SchematicId() = 0;
    virtual std::string DocumentSetId() = 0;
    /// The drawing's server reference; "" while the drawing is not on the server.
    virtual std::string DiagramId() = 0;
    virtual std::string DiagramName() = 0;
    /// The engine document; nothing before the proxy is attached.
    virtual std::shared_ptr<IRuzObject> RUZobject() = 0;
    virtual std::string DiagramType() = 0;
    /// Does nothing without the set.
    virtual void SetDiagramType(const std::string& type) = 0;
    /// Keeps the document and looks up its set; true when the set was found.
    virtual bool Attach(const std::shared_ptr<IRuzObject>& object) = 0;
    /// Lets go of the document and its set; true.
    virtual bool Detach() = 0;
    /// True while a set is attached.
    virtual bool IsValid() = 0;
    /// True when the drawing is on the server (DiagramId not "").
    virtual bool Exists() = 0;
    /// Writes the identity (positions 5, 4, 1, 2, 3); false, writing nothing, without the set.
    virtual bool Represents(const std::string& schematicId, const std::string& documentSetId, int32_t diagramId,
                            const std::string& diagramName, const std::string& diagramType) = 0;
    /// The engine object drawn in this drawing for the server item with that reference, found
    /// through the drawing's id map; nothing, with a report, when it is not drawn here.
    virtual std::shared_ptr<IRuzObject> FindDrawingObject(const std::string& serverReference) = 0;
    /// Always nothing: no connector feature attaches to a document.
    virtual ObjectPtr CanConnect(const ObjectPtr& connectorFeatureDefinition) = 0;
    /// Does nothing and gives false: a drawing is read through IHXObject::ReadState.
    virtual bool ReadState(const Variant& persistState) = 0;
    virtual bool WriteState(Variant& persistState, bool recurse) = 0;
    /// The drawing's status text; "" without the set and on any failure, never failing.
    virtual std::string Status() = 0;
    /// Without the set: false, reported.
    virtual bool ReadOnly() = 0;
    /// Stores the flag, makes every layer locatable or not to match, and refreshes the command
    /// states when the drawing is the active one. Without the set: reported, nothing done.
    virtual void SetReadOnly(bool readOnly) = 0;
    /// The process case number; without the set 0, reported.
    virtual int32_t Case() = 0;
    virtual void SetCase(int32_t processCase) = 0;
    /// Replaces the list with every category name of the active sheet; one "" when there is none.
    virtual void DefaultVisibleCategories(std::vector<std::string>& names) = 0;
    /// Read and written on the document's own set afresh on every call; false and nothing done
    /// without it.
    virtual bool IgnoreBeforeSave() = 0;
    virtual void SetIgnoreBeforeSave(bool ignore) = 0;
    /// The categories of the active sheet's items that are not on system layers, in the order met.
    virtual std::vector<std::shared_ptr<IHXCategory>> Categories() = 0;
    /// True when the named right (exact name) is granted on this drawing.
    virtual bool HasPrivilege(const std::string& privilege) = 0;
    /// The signed reference of the drawing compared with: positive shown, negative hidden.
    virtual std::string ComparedDiagramId() = 0;
    /// Shows hidden compare layers or hides shown ones and flips the sign; 0 changes nothing. A
    /// stored value that is no whole number fails with 13 and changes nothing.
    virtual void ToggleCompare() = 0;
    /// Tells the application object to forget this drawing's items waiting to be brought to the
    /// front (the drawing is closing). Failures are reported, never raised.
    virtual void ReleaseBringToFrontReferences() = 0;

    // Handing the drawing out of the editor. A copy saved as a drawing file of the editor's own
    // kind (".qbn") is reopened and stripped of every attribute set of the library. The drawing's
    // read-only state and the option "View_EmphasizeReadOnly" are as they were afterwards.
    /// Saves a copy under `path`. Failures are reported.
    virtual void Export(const std::string& path) = 0;
    /// PublishEx(path, False).
    virtual std::string Publish(const std::string& path) = 0;
    /// Saves a copy with the emphasis option at `emphasise`; for an own drawing file gives the
    /// "PublishedDwg" list of the copy's equipment items and connectors, else "". Failures are
    /// reported and give what was built so far.
    virtual std::string PublishEx(const std::string& path, bool emphasise) = 0;
    /// Hands the six values, in order, to the engine document's print-out; nothing without a
    /// document. Failures are reported.
    virtual void PrintOut(const Variant& a1, const Variant& a2, const Variant& a3, const Variant& a4,
                          const Variant& a5, const Variant& a6) = 0;
};
