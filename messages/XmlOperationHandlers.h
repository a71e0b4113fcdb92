#pragma once
// Applying the server's operation elements to the open drawings. The application object's message
// dispatch hands each construct, modify and delete element of a "ModifyDoc" message here with the
// message's context (document, reply flag, state); the document proxy hands each object of a
// loaded drawing to OnConstruct; item proxies hand the parts of an assembly on the same way. A
// handler finds the engine object the element names, gets or builds its proxy, and lets the proxy
// rewrite the object from the element (IHXObject::ReadState, given the element and the context).
//
// Finding: by "ServerReference" through the context's document map; in a reply to this client
// also by "ClientId", since the server may not have told us the reference yet. A message that is
// not a reply is never matched by client id.
//
// Drawing status texts steer two things: objects of a reply that cannot be found are built unless
// the drawing is "Imported"; while a drawing is "Expanding <reference>", modified objects go to the
// pending layer, and deleting the object with that reference ends the expansion.
//
// No failure leaves a handler: each is reported once to the trace object ("OnConstruct",
// "XML_IO::OnModify()" and so on) and the handler gives what its result holds by then. Nothing is
// recorded in the context's error list. Since that report names only the handler, an element that
// was not applied is also named by its references in a warning. An item whose deletion fails goes
// back on the id map, since it is still drawn and later messages must still find it.

#include <memory>
#include <string_view>

#include "UserServiceInclude/library/IHXObject.h"
#include "xml/XmlDom.h"

class HXContext;
class IRuzObject;

namespace XML_IO {

/// Builds the object and its proxy (ConstructObjectFromXML), writes a debugger line naming the
/// context's document and lets the proxy read the element. Gives the proxy, also when the debugger
/// line or ReadState failed; nothing when none was built. A reference drawn already (DrawnUnder)
/// builds nothing: the element goes to OnModify, with a warning naming the reference.
std::shared_ptr<IHXObject> OnConstruct(const std::shared_ptr<HXContext>& context,
                                       const std::shared_ptr<XmlNodeObject>& element);

/// Opens the drawing the "Document" element names (server reference, status and "Incremental" as
/// the document reference) and lets its proxy read the element; the drawing becomes the context's
/// document. In a reply a drawing the opening does not give is looked up by client id. No drawing
/// is XML error 11, reported. Gives the document proxy, nothing on failure.
std::shared_ptr<IHXObject> OnModifyDocument(const std::shared_ptr<HXContext>& context,
                                            const std::shared_ptr<XmlNodeObject>& element);

/// Finds the object (see above; a "Document" element goes to OnModifyDocument), builds it in a reply
/// when it is found neither way, and lets its proxy read the element; then sends it to the pending
/// layer while the drawing expands and gives connectors and equipment their kind texts. An object
/// missing outside a reply is XML error 11, reported. Gives the proxy, nothing when there is none
/// or a failure came before ReadState and the layer were done.
std::shared_ptr<IHXObject> OnModify(const std::shared_ptr<HXContext>& context,
                                    const std::shared_ptr<XmlNodeObject>& element);

/// The object the context's drawing already holds under the item element's server reference:
/// each reference has at most one drawn object. Nothing for a drawing's element, an element without
/// a reference or a context without a drawing on the server.
std::shared_ptr<IRuzObject> DrawnUnder(HXContext& context, pugi::xml_node element);

/// Closes a drawing without saving it, or deletes an item after its proxy's OnDelete; an object not
/// found is only a warning, and none when this client deleted it and sent the deletion (the server
/// confirms it). What hung on a deleted item waits, within the load or message, for an
/// item drawn again under its reference, and is then hung on that; what still waits at the end stays
/// loose, named with the item it hung on (HXItemProxy::LosingOwner, LeaveWaitingItemsLoose). Then
/// ends the drawing's expansion when this was the object it waited for. True when something was
/// closed or deleted, also when a later step failed.
bool OnDelete(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);

/// A construct in a message that answers this client names an object it drew already: OnModify;
/// otherwise OnConstruct.
std::shared_ptr<IHXObject> OnConstructOrModify(const std::shared_ptr<HXContext>& context,
                                               const std::shared_ptr<XmlNodeObject>& element);

/// The server's split of a pipe: its element, then its two halves. Applied whole or not at all: XML
/// error 11 is raised, before anything is deleted, when a half is missing or names a reference
/// another object is drawn under (a half may keep the pipe's reference). Otherwise the pipe is
/// deleted (OnDelete) and each half built (OnConstructOrModify); what hung on the pipe then hangs on
/// the half it lies on, where it was, unless a half's own element hung it. With a half not drawn it
/// waits on for the pipe's reference, as after any delete. The context's state is kept.
void OnSplit(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& split,
             const std::shared_ptr<XmlNodeObject>& first, const std::shared_ptr<XmlNodeObject>& second);

/// Reads again, as modifies in the order they began to wait, the items of the context's
/// WaitingForOwners whose owners were drawn since: they then hang on them. An item deleted since is
/// passed over. One an earlier message left loose is read again, with a trace line saying so, only
/// while it still keeps the reference it awaits (HXItemProxy::KeepsLooseReferenceTo). Nothing for a
/// context that keeps no waiting items.
void HangItemsWhoseOwnersCame(const std::shared_ptr<HXContext>& context);

/// Hangs what can still be hung, then warns of each item that still waits: its owner never came in
/// this load or message, so it stays loose. None waits afterwards: the drawing's id map keeps each
/// for a later message or load that draws its owner (HXContext::KeepLoose).
void LeaveWaitingItemsLoose(const std::shared_ptr<HXContext>& context);

/// Once a reply is applied: sends the change of each item that waited for an item this reply named
/// (AwaitedReplies::TakeReady) and that no element of it kept already (KeepUsersEdit), each in a
/// request of its own, naming by reference now what it named by client id. An item gone since
/// sends nothing; one still waiting for another reply waits on. Failures are reported.
void SendChangesThatAwaitedReplies(const std::shared_ptr<HXContext>& context);

/// The warning a handler gives for an element it did not apply, naming it by its references:
/// "XML_IO::" + handler + "(not applied: ServerId = …, ClientId = …)". Never fails.
void WarnNotApplied(std::string_view handler, pugi::xml_node element);

}  // namespace XML_IO
