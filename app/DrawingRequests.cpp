/*
 * Sends drawing-service calls through the workspace's call builder and writes the element naming a
 * drawing, which a caller's request steps can add to such a call.
 */
#include "app/DrawingRequests.h"

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "foundation/automation/ErrorTrap.h"

namespace DrawingRequests {

namespace {
constexpr char kSource[] = "CHXDwgApp";
constexpr char kDocument[] = "Document";
}  // namespace

std::shared_ptr<IHXDataServiceCall> SendCall(IHXDwgApp& application, const char* method, Execution execution,
                                             const RequestSteps& request) {
    // Without a workspace this fails before any request step runs.
    return ServerCallBuilder(RequireObject(application.WorkSpace(), kSource), kSource)
        .To(method)
        .Request(request)
        .Execute(execution);
}

void AddDocument(IHXDataServiceCall& call, const std::string& serverReference, const std::string& status,
                 const RequestSteps& more) {
    call.OpenElement(kDocument);
    call.AddAttribute("ServerReference", Variant(serverReference));
    call.AddAttribute("Status", Variant(status));
    // Runs while the element is still open, so attributes added here belong to it; an empty
    // function is skipped.
    if (more) more(call);
    call.CloseElement(kDocument);
}

}  // namespace DrawingRequests
