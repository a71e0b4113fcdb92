#pragma once
// The application object: the creatable root of the library. The host creates it and reaches the
// whole library through it; every proxy reaches it as IHXDwgApp. It owns the document maps (one id
// map per open drawing, from server reference to client id) for its whole life, makes every proxy
// (IHXDwgProxyFactory) and offers friend operations to the library's own classes, which take it
// as CHXDwgApp (dynamic_cast) before they call them.
//
// Not kept yet: the queue of engine changes (OnObjectModified and ProcessEvents are where it plugs
// in, and do nothing until then), the workspace (so FieldFormatter, WorkSpace and SymbolLibrary
// give nothing) and every proxy class but the document's (other proxy types are reported as
// unknown, and InitialiseObjectAsType then tags nothing). Of handing in the engine only the keeping
// is done so far. Opening a drawing from the server is not here yet: OpenDrawing checks its
// reference and then fails.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/IHXDwgApp.h"
#include "UserServiceInclude/IHXDwgDrawings.h"
#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "core/HXAnnotationMaps.h"
#include "platform/automation/Variant.h"

class CHXDwgApp : public IHXDwgApp,
                  public IHXDwgProxyFactory,
                  public IHXDwgDrawings,
                  public std::enable_shared_from_this<CHXDwgApp> {
public:
    CHXDwgApp();

    /// Hands in the engine application; nothing lets it go.
    void SetRUZApplication(const std::shared_ptr<IRuzApplication>& application) { engine_ = application; }

    // IHXDwgApp
    /// Nothing while no workspace hands out a formatter.
    std::shared_ptr<IHXFieldFormatter> FieldFormatter() override;
    std::shared_ptr<IHXDwgProxyFactory> ProxyFactory() override { return AsProxyFactory(); }
    /// Nothing while no workspace is kept.
    std::shared_ptr<IHXWorkspace> WorkSpace() override;
    /// The workspace (WorkSpace) as its symbol library; nothing when there is none.
    std::shared_ptr<IHXSymbolLibrary> SymbolLibrary() override;
    std::shared_ptr<IRuzApplication> RUZApplication() override { return engine_; }
    std::shared_ptr<IHXDwgDrawings> Drawings() override { return shared_from_this(); }
    /// Fails when the client library cannot give its product name.
    std::string Title() override;

    // IHXDwgProxyFactory
    ObjectPtr NewProxyByType(int32_t type) override;
    std::shared_ptr<IHXObject> NewProxyFromObject(const std::shared_ptr<IRuzObject>& object) override;
    /// Failures are reported with the context "IHXDwgProxyFactory_InitialiseObjectAsType".
    std::shared_ptr<IHXObject> InitialiseObjectAsType(const std::shared_ptr<IRuzObject>& object,
                                                      int32_t type) override;

    // IHXDwgDrawings
    /// Engine failures pass to the caller.
    std::shared_ptr<IRuzObject> Find(const Variant& reference) override;
    /// Not built yet: after the reference check it fails with 9999.
    std::shared_ptr<IHXDocument> OpenDrawing(const Variant& reference) override;

    // Friend operations
    /// The maps of all open drawings, keyed by DocumentMapKey.
    const std::shared_ptr<HXAnnotationMaps>& DocumentMaps() const { return documentMaps_; }
    /// The id map of the drawing with that server reference and status; nothing when none is kept.
    /// Failures are reported and give nothing.
    std::shared_ptr<HXAnnotationMap> GetDocumentAnnotationMap(const std::string& serverReference,
                                                              const std::string& status);
    /// The reference, "!" and the status; the reference alone when the status is empty, "" when
    /// the reference is empty.
    static std::string DocumentMapKey(const std::string& serverReference, const std::string& status);
    /// The object itself as the proxy factory. Assumes it is held by a shared_ptr.
    std::shared_ptr<IHXDwgProxyFactory> AsProxyFactory() { return shared_from_this(); }
    /// Queues one changed engine object for the server; `type` is its engine Type.
    virtual void OnObjectModified(const std::shared_ptr<IRuzObject>& object, int32_t type, bool isNew);
    /// Sends every queued engine change now.
    virtual void ProcessEvents();
    /// The last aborted server transaction: the item (a document reference) and the server's
    /// details; Null and "" when none is kept.
    void GetLastTransactionAbort(Variant& item, std::string& text) const;
    /// Keeps an aborted transaction's item (an object is kept by reference) and details.
    void SetLastTransactionAbort(const Variant& item, const std::string& text);

private:
    std::shared_ptr<IRuzApplication> engine_;
    std::shared_ptr<HXAnnotationMaps> documentMaps_ = std::make_shared<HXAnnotationMaps>();
    Variant abortItem_ = Variant::Null();
    std::string abortText_;
};
