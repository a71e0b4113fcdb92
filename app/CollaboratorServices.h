#pragma once
// What the application object's collaborators ask of it beyond the interfaces it offers the rest of
// the library (IHXDwgApp, IHXDwgProxyFactory, LibraryServices): a few of its states, the changes only
// they make, and each other. The application object implements it and hands it, with those of the
// other interfaces each one uses, to every collaborator it makes. A collaborator reaches another one
// through it at the time of the call and keeps no reference to it, since a test may put its own in
// the application's place after the application made the first. It owns nothing.

#include <memory>
#include <string>

#include "foundation/automation/Variant.h"

class ApplicationOptions;
class CHXDwgWorkspace;
class DocumentEventHandler;
class DrawingHighlighter;
class EditorCommandStates;
class EngineChangeQueue;
class ServerDrawingOpener;
class ServerMessagePump;
class ServerOperations;

class CollaboratorServices {
public:
    // The application object's state.
    /// Whether the engine's notifications are handled now.
    virtual bool EventsEnabled() const = 0;
    /// True once the engine announced its exit.
    virtual bool Exiting() const = 0;
    /// Whether the editor may open a file of the library's own kind now.
    virtual bool AllowOwnDrawingFiles() const = 0;
    /// The workspace itself; nothing before it is made and after the editor exited.
    virtual const std::shared_ptr<CHXDwgWorkspace>& Workspace() const = 0;
    /// The title, as IHXDwgApp::Title gives it, without a copy.
    virtual const std::string& TitleText() const = 0;

    // Changes only the collaborators make.
    /// Forgets the id map of a drawing; nothing happens when none is kept.
    virtual void RemoveDocumentAnnotationMap(const std::string& serverReference, const std::string& status) = 0;
    /// Keeps an aborted transaction's item (an object is kept by reference) and details.
    virtual void SetLastTransactionAbort(const Variant& item, const std::string& text) = 0;
    /// Applies the style of items the user may not edit to every open drawing again; an option that
    /// changes their emphasis calls it.
    virtual void RefreshNonEditableStyleForAllDocuments() = 0;

    // The collaborators, as the application object holds them at the time of the call.
    /// The options behind IHXDwgApp::Options.
    virtual ApplicationOptions& AppOptions() = 0;
    /// The queue of engine changes waiting for the server.
    virtual EngineChangeQueue& ChangeQueue() = 0;
    /// The applying of server messages on the engine's idle event.
    virtual ServerMessagePump& Pump() = 0;
    /// The server's non-data operations.
    virtual ServerOperations& Operations() = 0;
    /// The highlights of the open drawings.
    virtual DrawingHighlighter& Highlighter() = 0;
    /// The editor's command states.
    virtual EditorCommandStates& CommandStates() = 0;
    /// The opening and closing of server drawings.
    virtual ServerDrawingOpener& Opener() = 0;
    /// The handler of the engine's document and window events.
    virtual DocumentEventHandler& DocumentHandler() = 0;

protected:
    ~CollaboratorServices() = default;
};
