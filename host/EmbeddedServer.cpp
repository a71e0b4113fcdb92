#include "host/EmbeddedServer.h"

#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>

#include <pugixml.hpp>

#include "UserServiceInclude/library/HXNames.h"
#include "host/HostFiles.h"

namespace {

// New items get references well apart from those of the served drawings.
constexpr long long kFirstNewReference = 900001;

// A request's "Document" attribute as a count; 0 when absent or not a number.
size_t DocumentNumber(const std::string& request, const char* name) {
    pugi::xml_document document;
    document.load_string(request.c_str());
    const pugi::xml_node element =
        std::string_view(document.document_element().name()) == "Document" ? document.document_element()
                                                                           : document.document_element().child("Document");
    const long long value = element.attribute(name).as_llong(0);
    return value > 0 ? static_cast<size_t>(value) : 0;
}

ServerAnswer Reply(std::string text) { return ServerAnswer{.ResponseText = std::move(text)}; }

// The references given to new items in one transaction, by client id.
using GivenReferences = std::unordered_map<std::string, std::string>;

// A new item's element names it by "ClientId" and by no server reference (or an empty one).
void GiveReference(pugi::xml_node item, long long& nextReference, GivenReferences& given) {
    const pugi::xml_attribute clientId = item.attribute("ClientId");
    pugi::xml_attribute reference = item.attribute("ServerReference");
    if (!clientId || (reference && *reference.value())) return;
    if (!reference) reference = item.insert_attribute_after("ServerReference", clientId);
    reference.set_value(std::to_string(nextReference++).c_str());
    given[clientId.value()] = reference.value();
}

// What an item holds in its `Parts` is made with it: each new part gets a reference too, at any depth.
void GiveReferencesToParts(pugi::xml_node item, long long& nextReference, GivenReferences& given) {
    for (pugi::xml_node part : item.child("Parts").children()) {
        GiveReference(part, nextReference, given);
        GiveReferencesToParts(part, nextReference, given);
    }
}

// A change may name a new item of the same transaction by its client id alone (a pipe's end on a
// new connect point, a label on a new half of a split): the server names it by the reference it gave.
void ResolveGivenReferences(pugi::xml_node node, const GivenReferences& given) {
    for (pugi::xml_node child : node.children()) {
        const pugi::xml_attribute clientId = child.attribute("ClientId");
        pugi::xml_attribute reference = child.attribute("ServerReference");
        const auto found = clientId ? given.find(clientId.value()) : given.end();
        if (found != given.end() && !(reference && *reference.value())) {
            if (!reference) reference = child.insert_attribute_after("ServerReference", clientId);
            reference.set_value(found->second.c_str());
        }
        ResolveGivenReferences(child, given);
    }
}

}  // namespace

std::string EmbeddedServer::EchoTransaction(const std::string& request, long long& nextReference) {
    pugi::xml_document document;
    if (!document.load_string(request.c_str())) return request;
    GivenReferences given;
    pugi::xml_node root = document.document_element();
    for (pugi::xml_node operation = root.first_child(), next; operation; operation = next) {
        next = operation.next_sibling();
        const std::string_view kind = operation.name();
        // A copy of a represented object names the original, then the copy: the copy is made under
        // a reference of its own, which the copied item's construct then carries.
        if (kind == "CopyConstructor" || kind == "CloneConstructor") {
            GiveReference(operation.first_child().next_sibling(), nextReference, given);
            root.remove_child(operation);
            continue;
        }
        const bool constructs = kind == "Construct" || kind == "ConstructConnectorBySplit";
        // A split names the line it split first, then its two halves.
        pugi::xml_node item = operation.first_child();
        if (kind == "ConstructConnectorBySplit") item = item.next_sibling();
        for (; item; item = item.next_sibling()) {
            if (constructs) GiveReference(item, nextReference, given);
            GiveReferencesToParts(item, nextReference, given);
        }
    }
    if (!given.empty()) ResolveGivenReferences(root, given);
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

std::vector<std::string> EmbeddedServer::UnresolvedNames(const std::string& reply) {
    pugi::xml_document document;
    std::vector<std::string> names;
    if (!document.load_string(reply.c_str())) return names;
    std::vector<pugi::xml_node> pending{document.document_element()};
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        const pugi::xml_attribute clientId = node.attribute("ClientId");
        if (clientId && !*node.attribute("ServerReference").value() &&
            std::string_view(node.name()) != "PresentedObjectReference")
            names.push_back(clientId.value());
        for (const pugi::xml_node child : node.children()) pending.push_back(child);
    }
    return names;
}

EmbeddedServer::EmbeddedServer(const std::string& configurationFile, std::shared_ptr<ServedDrawing> drawing,
                               std::shared_ptr<ServerTranscript> transcript) {
    state_->Drawing = std::move(drawing);
    state_->NextReference = kFirstNewReference;
    const auto answer = [&](const char* method, ServerDouble::Responder respond) {
        server_->Answer(HXNames::ServerComponent, method,
                        [transcript, respond = std::move(respond)](const ReceivedRequest& request) {
                            if (transcript) transcript->Request(request);
                            ServerAnswer reply = respond(request);
                            if (transcript) transcript->Reply(request, reply);
                            return reply;
                        });
    };
    const std::shared_ptr<const ServedDrawing> served = state_->Drawing;
    answer("DwgAppConfig::GetConfiguration",
           [configuration = ReadHostFile(configurationFile)](const ReceivedRequest&) { return Reply(configuration); });
    answer("DwgAppDiagram::Open", [served](const ReceivedRequest&) { return Reply(served->Whole()); });
    answer("DwgAppDiagram::GetDiagramSize", [served](const ReceivedRequest&) {
        return Reply("<Document ObjectCount=\"" + std::to_string(served->ItemCount()) + "\"/>");
    });
    answer("DwgAppDiagram::OpenDiagram", [served](const ReceivedRequest&) { return Reply(served->Empty()); });
    answer("DwgAppDiagram::LoadDiagram", [served](const ReceivedRequest& request) {
        return Reply(served->Batch(DocumentNumber(request.RequestText, "Start"),
                                   DocumentNumber(request.RequestText, "Count")));
    });
    answer("DwgAppDiagram::Close", [](const ReceivedRequest&) { return ServerAnswer{}; });
    answer("DwgAppDiagram::Modify", [state = state_](const ReceivedRequest& request) {
        if (state->Refusal) return *std::exchange(state->Refusal, std::nullopt);
        std::string reply = EchoTransaction(request.RequestText, state->NextReference);
        for (std::string& name : UnresolvedNames(reply)) state->Unresolved.push_back(std::move(name));
        state->Drawing->Apply(reply);
        return Reply(reply);
    });
}

void EmbeddedServer::RefuseNextTransaction(int32_t number, std::string reason) {
    state_->Refusal = ServerAnswer{.Status = DataServiceCallStatus::Error, .ErrorNumber = number,
                                   .ErrorText = std::move(reason)};
}

void EmbeddedServer::Push(const std::string& modifyDoc) {
    state_->Drawing->Apply(modifyDoc);
    server_->PushUpdate("update", modifyDoc);
}
