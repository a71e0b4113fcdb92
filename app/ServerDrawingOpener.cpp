// Opening and closing server drawings. Every request names the drawing in one "Document" element of
// the drawing services. A drawing opened with one call is loaded as soon as the server answers; one
// opened in batches is only asked for here and fills in later, a batch per server message, on idle.

#include "app/ServerDrawingOpener.h"

#include <cstdint>
#include <functional>
#include <string>

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "app/CollaboratorServices.h"
#include "app/DocumentReference.h"
#include "app/DrawingRequests.h"
#include "app/QualifiedName.h"
#include "app/ServerMessagePump.h"
#include "core/HXAnnotationMaps.h"
#include "core/LibraryServices.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XmlDom.h"

namespace {

using namespace DrawingRequests;

constexpr char kOpen[] = "DwgAppDiagram::Open";
constexpr char kGetDiagramSize[] = "DwgAppDiagram::GetDiagramSize";
constexpr char kOpenDiagram[] = "DwgAppDiagram::OpenDiagram";
constexpr char kLoadDiagram[] = "DwgAppDiagram::LoadDiagram";
constexpr char kUseExistingObjects[] = "DwgAppDiagram::UseExistingObjects";
constexpr char kClose[] = "DwgAppDiagram::Close";
constexpr int32_t kBatchSize = 50;

// The calls of a batched open name the drawing first and only then become drawing calls, whose
// replies come back as server messages.
void SendBatchedCall(IHXDwgApp& application, const char* method, const DocumentReference& drawing,
                     const RequestSteps& more = nullptr) {
    SendCall(application, method, Execution::NotWaited, [&](IHXDataServiceCall& call) {
        AddDocument(call, drawing.ServerReference, drawing.Status, more);
        call.SetDrawingCall(true);
    });
}

// The number of drawing objects the server holds for the drawing. A reply that is empty or no XML
// counts as an empty drawing; a root without a whole "ObjectCount" within 32 bits fails.
int32_t DiagramSize(IHXDwgApp& application, const DocumentReference& drawing) {
    const auto call = SendCall(application, kGetDiagramSize, Execution::Waited, [&](IHXDataServiceCall& request) {
        AddDocument(request, drawing.ServerReference, drawing.Status);
    });
    // A size the server failed to give must not be taken for an empty drawing.
    call->RaiseError();
    const XmlDocumentPtr reply = ParseXml(call->ResponseText());
    if (!reply || !reply->document_element()) return 0;
    const pugi::xml_attribute count = reply->document_element().attribute("ObjectCount");
    return (count ? Variant(std::string(count.value())) : Variant::Null()).ToInt32();
}

}  // namespace

std::shared_ptr<IHXDocument> ServerDrawingOpener::Open(const Variant& reference) {
    const DocumentReference drawing = DocumentReference::Read(reference);
    if (drawing.LoadMode.empty() || drawing.LoadMode == "0")
        OpenWithOneCall(drawing);
    else
        RequestInBatches(drawing);
    const auto document = OpenEngineDocument(drawing.ServerReference, drawing.Status);
    if (!document) return nullptr;
    return QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(document));
}

// The server answers with the whole drawing, which is loaded at once; an open for a target is only
// the server's business, so its answer is left alone.
void ServerDrawingOpener::OpenWithOneCall(const DocumentReference& drawing) {
    const auto call = SendCall(application_, kOpen, Execution::Waited, [&](IHXDataServiceCall& request) {
        request.SetDrawingCall(true);
        request.BeginRequest();
        AddDocument(request, drawing.ServerReference, drawing.Status, [&](IHXDataServiceCall& element) {
            if (!drawing.Target.empty()) element.AddAttribute("Target", Variant(drawing.Target));
        });
    });
    if (drawing.Target.empty()) services_.Pump().DispatchDSCallResponse(call);
}

// The start of a batch is counted in 64 bits: the last batch of a count near the 32-bit limit would
// otherwise wrap and never end the loop.
void ServerDrawingOpener::RequestInBatches(const DocumentReference& drawing) {
    const int32_t objectCount = DiagramSize(application_, drawing);
    services_.Pump().LoadRequested(drawing.ServerReference, drawing.Status);
    SendBatchedCall(application_, kOpenDiagram, drawing);
    const int32_t batchSize = objectCount != 0 ? kBatchSize : 0;
    for (int64_t start = 0; start < objectCount || (objectCount == 0 && start == 0); start += batchSize) {
        const bool last = start + batchSize >= objectCount;
        SendBatchedCall(application_, kLoadDiagram, drawing, [&](IHXDataServiceCall& element) {
            element.AddAttribute("Start", Variant(std::to_string(start)));
            element.AddAttribute("Count", Variant(std::to_string(batchSize)));
            if (last) element.AddAttribute("Last", Variant(std::string("True")));
            element.AddAttribute("NoViewFit", Variant(std::string("True")));
        });
        if (batchSize == 0) break;
    }
    if (TryOr(false, [&] { return application_.Options("Use_ExistingObjects").ToBoolean(); }))
        SendBatchedCall(application_, kUseExistingObjects, drawing);
}

void ServerDrawingOpener::CloseServerDoc(const std::shared_ptr<IHXDocument>& document) {
    TrapStep(QualifiedName("CloseServerDoc"), [&] {
        if (!document || !document->Exists()) return;
        SendCall(application_, kClose, Execution::NotWaited, [&](IHXDataServiceCall& request) {
            request.SetDrawingCall(false);
            request.BeginRequest();
            AddDocument(request, document->DiagramId(), document->Status());
        });
        document->ReleaseBringToFrontReferences();
    });
}

std::shared_ptr<IRuzObject> ServerDrawingOpener::OpenEngineDocument(const std::string& serverReference,
                                                          const std::string& status) {
    const auto map = library_.GetDocumentAnnotationMap(serverReference, status);
    if (!map) return nullptr;
    return ProxyUtilities::FindRUZObject(application_.RUZApplication(), map->ClientId());
}
