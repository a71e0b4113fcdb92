#pragma once
// Opens and closes the application object's server drawings. A drawing is opened with one waited
// call whose answer is loaded at once (unless the reference names a target), or asked for in
// batches of 50 that arrive later as server messages and fill it in on idle. Every request names
// the drawing in one "Document" element of the drawing services. It owns nothing; the calls, the
// options, the document maps and the applying of a reply are the application object's, reached
// through the interfaces it is handed. A test may install its own opener (CHXDwgApp::SetDrawingOpener)
// to stand in for the server's drawings.

#include <memory>
#include <string>

#include "foundation/automation/Variant.h"

class CollaboratorServices;
class IHXDocument;
class IHXDwgApp;
class IHXDwgProxyFactory;
class IRuzObject;
class LibraryServices;
struct DocumentReference;

class ServerDrawingOpener {
public:
    /// The opener of `application`, which outlives it.
    ServerDrawingOpener(IHXDwgApp& application, IHXDwgProxyFactory& proxies, LibraryServices& library,
                        CollaboratorServices& services)
        : application_(application), proxies_(proxies), library_(library), services_(services) {}
    virtual ~ServerDrawingOpener() = default;
    ServerDrawingOpener(const ServerDrawingOpener&) = delete;
    ServerDrawingOpener& operator=(const ServerDrawingOpener&) = delete;

    /// Opens the drawing, as CHXDwgApp::OpenDrawing describes. No trap: failures reach the caller.
    virtual std::shared_ptr<IHXDocument> Open(const Variant& reference);
    /// Tells the server the drawing is closing (not waited for), then lets go of its bring-to-front
    /// references. A proxy whose drawing is gone sends nothing; failures are reported.
    void CloseServerDoc(const std::shared_ptr<IHXDocument>& document);
    /// The engine document of the open drawing with that server reference and status; nothing
    /// when none is open.
    std::shared_ptr<IRuzObject> OpenEngineDocument(const std::string& serverReference, const std::string& status);

private:
    void OpenWithOneCall(const DocumentReference& drawing);
    void RequestInBatches(const DocumentReference& drawing);

    IHXDwgApp& application_;
    IHXDwgProxyFactory& proxies_;
    LibraryServices& library_;
    CollaboratorServices& services_;
};
