#pragma once
// What the library's own classes need of the application object beyond IHXDwgApp: the id maps of
// the open drawings, a drawing's layer services, the options, the change queue and a few settings
// the editor keeps. The application object implements it and publishes itself on the engine
// application ("dbserver"); proxies, documents, contexts and forms reach it from any engine object
// through Of, and hold nothing of the application object's own class. It owns nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class CLayerSvcs;
class CLinearStyleDef;
class HXAnnotationMap;
class HXAnnotationMaps;
class IHXDwgApp;
class IHXDwgProxyFactory;

class LibraryServices : public virtual AutomationObject {
public:
    /// The services published on the engine the object belongs to; never nothing: fails (91) when
    /// none is published. A missing object or engine fails as a call on nothing does.
    static std::shared_ptr<LibraryServices> Of(const std::shared_ptr<IRuzObject>& object);

    /// The same object as the host and the proxies hold it. Never nothing.
    virtual std::shared_ptr<IHXDwgApp> Application() = 0;
    /// The maker of proxies. Never nothing.
    virtual std::shared_ptr<IHXDwgProxyFactory> AsProxyFactory() = 0;

    /// The maps of all open drawings, keyed by HXAnnotationMaps::Key.
    virtual const std::shared_ptr<HXAnnotationMaps>& DocumentMaps() const = 0;
    /// The id map of the drawing with that server reference and status; nothing when none is kept.
    /// Failures are reported and give nothing.
    virtual std::shared_ptr<HXAnnotationMap> GetDocumentAnnotationMap(const std::string& serverReference,
                                                                      const std::string& status) = 0;
    /// The layer services of the document holding the object (a sheet or a drawing object), through
    /// the document's proxy. Failures pass to the caller.
    virtual std::shared_ptr<CLayerSvcs> LayerServicesOf(const std::shared_ptr<IRuzObject>& object) = 0;
    /// The workspace's style for items the user may not edit.
    virtual CLinearStyleDef NonEditableStyle() = 0;

    /// The application option of that name, as IHXDwgApp::Options gives it.
    virtual Variant Options(const std::string& name) = 0;
    /// Changes an option, as IHXDwgApp::SetOptions does.
    virtual void SetOptions(const std::string& name, const Variant& value) = 0;
    /// Whether the editor may open a file of the library's own kind: only while the library works
    /// on a copy it saved itself.
    virtual void SetAllowOwnDrawingFiles(bool allow) = 0;

    /// The editor's command states for an active drawing, as the engine's activation sets them.
    /// Failures are reported.
    virtual void DocumentActivated(const std::shared_ptr<IRuzDocument>& document) = 0;
    /// 2 when the user's registry keeps the drawing window maximised (value 1), else 0.
    virtual int32_t ReadDocWindowState() = 0;
    /// The drawing window's size from the user's registry; false unless both values are there.
    virtual bool ReadDocWindowSize(int32_t& width, int32_t& height) = 0;
    /// The last aborted server transaction: the item (a document reference) and the server's
    /// details; Null and "" when none is kept.
    virtual void GetLastTransactionAbort(Variant& item, std::string& text) const = 0;

    /// Queues one changed engine object for the server; `type` is its engine Type.
    virtual void OnObjectModified(const std::shared_ptr<IRuzObject>& object, int32_t type, bool isNew) = 0;
    /// Sends every queued engine change now; the handling of engine notifications is as it was
    /// afterwards.
    virtual void ProcessEvents() = 0;
};
