/*
 * Builds the pipe browser's requests and turns its replies into entries, keeping no state between
 * calls. A caller takes a call from NewCall, tests it for null, writes the request and executes it
 * itself. The reply text then goes through ForEachEntry, which hands the caller's visitor one
 * entry at a time. Nothing here catches failures, so they reach the caller.
 */
#include "workspace/pipebrowser/PipeBrowserProtocol.h"

#include "foundation/automation/AutomationError.h"
#include "workspace/CHXDwgWorkspace.h"
#include "workspace/ServerCallBuilder.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XmlDom.h"

namespace PipeBrowserProtocol {

namespace {

// The editor's command that locates the item named on the status bar: the editor's own number.
constexpr int32_t kLocateCommand = 12094;
constexpr char kSource[] = "PipeBrowser";

std::string RequiredAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    // Only a missing attribute fails; one present but empty is returned as an empty string.
    if (!attribute) throw AutomationError(AutomationErrors::InvalidUseOfNull, kSource, "Invalid use of Null");
    return attribute.value();
}

}  // namespace

std::shared_ptr<IHXDataServiceCall> NewCall(const std::weak_ptr<CHXDwgWorkspace>& workspace, const char* method) {
    const auto session = RequireObject(workspace.lock(), kSource).AsIHXWorkspace();
    if (session->Status() != WorkspaceStatus::Open) return nullptr;
    return ServerCallBuilder(*session, kSource).To(method).DrawingCall(false).Call();
}

// The reference may be text or a numeric id, as when a pipe is added by id.
void WriteObjectRequest(IHXDataServiceCall& call, const Variant& serverReference) {
    call.BeginRequest();
    call.OpenElement(XML_DTD.sObject);
    call.AddAttribute(XML_DTD.sServerId, serverReference);
    call.CloseElement(XML_DTD.sObject);
}

void ForEachEntry(const std::string& responseText, const std::function<void(const ReplyEntry&)>& visit) {
    const XmlDocumentPtr reply = ParseXml(responseText);
    const pugi::xml_node root = reply ? reply->document_element() : pugi::xml_node();
    if (!root) RaiseObjectVariableNotSet(kSource);
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element)
            throw AutomationError(AutomationErrors::MemberNotFound, kSource,
                                  "Object doesn't support this property or method");
        // Both attributes are read before the visit, so no half-filled entry gets out: if the
        // second of three children lacks its reference, only the first is visited.
        ReplyEntry entry{child.name(), RequiredAttribute(child, XML_DTD.sName), ""};
        entry.ServerReference = RequiredAttribute(child, XML_DTD.sServerId);
        visit(entry);
    }
}

void Locate(const std::shared_ptr<IHXDwgApp>& app, const std::string& statusText) {
    if (!app) return;
    const auto engine = app->RUZApplication();
    // The text must be set first, because the command locates whatever the status bar names.
    RuzRequire(engine).SetStatusBar(statusText);
    engine->RunCommand(kLocateCommand);
}

}  // namespace PipeBrowserProtocol
