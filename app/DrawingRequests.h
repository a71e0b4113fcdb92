#pragma once
// The requests the application object sends about one server drawing: a call to the drawing
// services, set up by the caller's steps between Method and Execute, and the "Document" element
// that names the drawing in it. Failures pass to the caller.

#include <functional>
#include <memory>
#include <string>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "workspace/ServerCallBuilder.h"

class IHXDwgApp;

namespace DrawingRequests {

using Execution = ServerCallBuilder::Execution;
using RequestSteps = ServerCallBuilder::RequestSteps;

/// A new call of the application's workspace to the drawing services: component and method, then
/// `request`, then Execute.
std::shared_ptr<IHXDataServiceCall> SendCall(IHXDwgApp& application, const char* method, Execution execution,
                                             const RequestSteps& request);

/// The "Document" element with the drawing's "ServerReference" and "Status"; `more` adds the
/// method's own attributes after them.
void AddDocument(IHXDataServiceCall& call, const std::string& serverReference, const std::string& status,
                 const RequestSteps& more = nullptr);

}  // namespace DrawingRequests
