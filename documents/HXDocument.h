#pragma once
// The proxy of one engine drawing document (proxy type 0): ties the document to its server diagram.
// The proxy factory makes and attaches it. It owns nothing lasting: the drawing's identity lives in
// the "HXDocument" attribute set on the engine document, so it travels with the drawing file; the
// proxy keeps references to the document and that set, and the drawing's id map once it looked an
// item up (the application object owns the map).
//
// Applying and writing a "Document" element and letting go of the document are not here yet: those
// members fail with "Function not implemented" until they are.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "UserServiceInclude/IHXDataServiceCall.h"
#include "UserServiceInclude/IHXDocument.h"
#include "UserServiceInclude/IHXDwgTransaction.h"
#include "UserServiceInclude/IHXObject.h"
#include "UserServiceInclude/IRuzAttributeSets.h"
#include "core/HXAnnotationMap.h"
#include "documents/HXUndoStore.h"
#include "xml/XmlDom.h"

class CLayerSvcs;

class HXDocument : public IHXDocument, public IHXObject, public IHXDwgTransaction {
public:
    /// Position 1 of the set, the same in every drawing; "" with no set.
    std::string DiagramId() override;
    std::string Status() override;
    int32_t Case() override;
    /// Position 2 of the set, the same in every drawing; "" with no set.
    std::string DiagramName() override;
    /// Looks the reference up in the drawing's id map, which it takes from the application object
    /// (the engine's dbserver) on first use, and resolves the client id from the engine application.
    std::shared_ptr<IRuzObject> FindDrawingObject(const std::string& serverReference) override;

    /// Whether the drawing is read-only (`ReadOnly` of the set); False with no set.
    bool ReadOnly();
    /// New layer services for the document's active sheet, with the workspace's non-editable style
    /// and editable = not ReadOnly. Failures pass to the caller.
    std::shared_ptr<CLayerSvcs> LayerServices();

    /// Keeps the engine document and looks up its "HXDocument" set; a document without one is
    /// attached all the same and every accessor then answers its default.
    bool Attach(const std::shared_ptr<IRuzObject>& object) override;
    /// Always ProxyTypes::Document.
    int32_t ProxyType() override;
    /// The engine document; nothing before Attach.
    std::shared_ptr<IRuzObject> RUZobject() override;
    /// Not built yet: each fails with 9999 "Function not implemented".
    std::string ServerId() override;
    bool Detach() override;
    bool ReadState(const Variant& persistState, const Variant& context) override;
    bool WriteState(Variant& persistState, bool recurse) override;
    bool IsValid() override;
    bool Exists() override;

private:
    std::shared_ptr<IRuzObject> document_;
    std::shared_ptr<IRuzAttributeSet> attributes_;
    std::shared_ptr<HXAnnotationMap> map_;  // fetched by FindDrawingObject, kept once found

    // The edit transaction and the undo store (HXDocumentTransaction.cpp).
public:
    void BeginUpdate() override;
    bool IsActive() override;
    void CommitUpdate() override;
    void AbortUpdate() override;
    ObjectPtr DetachDataService() override;
    bool NewObject(const ObjectPtr& object) override;
    bool NewObjectCopy(const ObjectPtr& source, const ObjectPtr& copy) override;
    bool NewObjectClone(const ObjectPtr& source, const ObjectPtr& clone) override;
    bool NewObjectSplit(const ObjectPtr& connector, const ObjectPtr& first, const ObjectPtr& second) override;
    bool ModifyObject(const ObjectPtr& object) override;
    bool ModifyObjectNoRecurse(const ObjectPtr& object) override;
    bool DeleteObject(const ObjectPtr& object) override;
    bool CanUndo() override;
    std::string GetUndo() override;
    void AddUndo(int32_t object, int32_t operation, double value, double originX, double originY) override;
    int32_t GetUndoOperation(double& value, double& originX, double& originY, std::string& data) override;
    void AddUndoData(int32_t operation, const std::string& data) override;

private:
    struct ChangedObject {
        const ObjectPtr& Object;
        bool Recurse;
    };
    void OpenTransaction();
    void SendTransaction();
    bool RecordChange(std::string_view context, const char* element, std::initializer_list<ChangedObject> objects);
    void SetTransactionHeader(pugi::xml_node root, const std::string& requestor, const std::string& documentId,
                              const std::string& status);
    HXUndoStore UndoStore() { return HXUndoStore(attributes_, pendingUndo_); }

    int32_t transactionDepth_ = 0;
    XmlDocumentPtr transactionDocument_;  // the request being built; with its root and call, kept
    pugi::xml_node transactionRoot_;      // from the outermost BeginUpdate to its commit
    std::shared_ptr<IHXDataServiceCall> transactionCall_;
    HXUndoRecord pendingUndo_;
};
