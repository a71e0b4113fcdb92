#pragma once
// The server's operations on an open drawing that change no server data, as the dispatch of server
// messages hands them on through the application object: select and deselect through the document's
// select set; highlight onto "_Highlight" + colour layers with notifications off, calculation
// suspended and the active layer restored by guards; the abort text shown by the client library; the
// compared drawing opened with a reference whose fields end with character 4, and the compared pairs
// and deleted references that each compare operation replaces whole (kept by the highlighter); and
// use-existing, which asks the user, per named item, for an undrawn server object of the item's
// represented class in a list opened over the centre of the item's range (in screen twips; beyond 32
// bits it fails with overflow, never wraps) and sends "DwgAppDiagram::ReplaceObject" unwaited for a
// choice. It also keeps the last transaction the server aborted, for the abort dialog. The
// application object owns one for its whole life; it reaches the engine, the proxies and the
// highlighter through the application's interfaces it is handed. A test may put one of its own in
// its place (CHXDwgApp::SetServerOperations) to watch the operations arrive.

#include <memory>
#include <string>

#include "foundation/automation/Variant.h"

class CollaboratorServices;
class HXContext;
class IHXDwgApp;
class IHXDwgProxyFactory;
class LibraryServices;
class XmlNodeObject;

class ServerOperations {
public:
    ServerOperations(IHXDwgApp& application, IHXDwgProxyFactory& proxies, LibraryServices& library,
                     CollaboratorServices& services)
        : application_(application), proxies_(proxies), library_(library), services_(services) {}
    ServerOperations(const ServerOperations&) = delete;
    ServerOperations& operator=(const ServerOperations&) = delete;
    virtual ~ServerOperations() = default;

    // Each applies one operation element to the drawing of the context. Select, highlight and abort
    // report their own failures; compare and use-existing leave them to the dispatcher.
    /// Adds the named objects to the select set; with Mode "replace" it is emptied first.
    virtual void OnSelectAnnotation(const std::shared_ptr<HXContext>& context,
                                    const std::shared_ptr<XmlNodeObject>& element);
    /// Takes the named objects out of the select set, or every object when All is true.
    virtual void OnDeSelectAnnotation(const std::shared_ptr<HXContext>& context,
                                      const std::shared_ptr<XmlNodeObject>& element);
    /// Empties the select set and puts the named objects on the highlight layer of the last colour
    /// named before them (the default one before any); with Mode "replace" every highlight goes first.
    virtual void OnHighlightAnnotation(const std::shared_ptr<HXContext>& context,
                                       const std::shared_ptr<XmlNodeObject>& element);
    /// Puts the named objects, or every highlighted one when All is true, back on their layers.
    virtual void OnUnHighlightAnnotation(const std::shared_ptr<HXContext>& context,
                                         const std::shared_ptr<XmlNodeObject>& element);
    /// Shows the element's text through the client library over the editor's window.
    virtual void OnAbortError(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    /// Offers, per named item, the undrawn server objects it may stand for and ties it to the chosen one.
    virtual void OnUseExisting(const std::shared_ptr<HXContext>& context,
                               const std::shared_ptr<XmlNodeObject>& element);
    /// Opens the compared drawing named by the element's "Document" child against the context's.
    virtual void OnCompareDoc(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    /// Replaces the compared pairs; a server reference listed twice fails with 457.
    virtual void OnComparedObjects(const std::shared_ptr<HXContext>& context,
                                   const std::shared_ptr<XmlNodeObject>& element);
    /// Replaces the references a compare found deleted.
    virtual void OnHighlightDeleted(const std::shared_ptr<HXContext>& context,
                                    const std::shared_ptr<XmlNodeObject>& element);

    /// The last aborted server transaction: the item (a document reference) and the server's
    /// details; Null and "" when none is kept.
    void GetLastTransactionAbort(Variant& item, std::string& text) const;
    /// Keeps an aborted transaction's item (an object is kept by reference) and details.
    void SetLastTransactionAbort(const Variant& item, const std::string& text);
    /// Whether the last aborted transaction is of the drawing ("reference status") and the user has
    /// not answered it yet by re-loading or closing the drawing.
    bool AbortUnanswered(const std::string& drawing) const;
    /// The drawing ("reference status") closes, which answers an abort of its transaction.
    void DrawingClosed(const std::string& drawing);

private:
    /// Asks the server, without waiting, to tie the drawn item of server object `from` to `to`; the
    /// reply comes back as a server message. Failures pass to the caller.
    void ReplaceObject(const std::string& from, const std::string& to);

    IHXDwgApp& application_;
    IHXDwgProxyFactory& proxies_;
    LibraryServices& library_;
    CollaboratorServices& services_;
    Variant abortItem_ = Variant::Null();
    std::string abortText_;
    bool abortAnswered_ = true;
};
