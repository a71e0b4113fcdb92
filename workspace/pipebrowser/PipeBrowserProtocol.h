#pragma once
// What the pipe browser exchanges with the server and the editor, shared by the pipe collection,
// the pipes and the pipe items: a new call of the pipe-browser methods (made only while the session
// is open), the reading of the replies (a root element whose children each name one pipe or item
// by "Name" and "ServerReference"), and locating an item on the drawing through the editor's status
// bar and locate command.

#include <functional>
#include <memory>
#include <string>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "UserServiceInclude/library/IHXDwgApp.h"

class CHXDwgWorkspace;

namespace PipeBrowserProtocol {

/// The server methods. They are the server protocol: do not change them.
inline constexpr const char* kListPipes = "DwgAppPipeBrowser::ListPipes";
inline constexpr const char* kAddPipe = "DwgAppPipeBrowser::AddPipe";
inline constexpr const char* kLoadPipe = "DwgAppPipeBrowser::LoadPipe";
inline constexpr const char* kHighlightPipe = "DwgAppPipeBrowser::HighlightPipe";
inline constexpr const char* kHighlightPipeItem = "DwgAppPipeBrowser::HighlightPipeItem";

/// The element that names an item of each kind in the server's replies, by kind - 1. They are the
/// server protocol and are compared exactly (letter case included): do not change them.
inline constexpr const char* kItemElements[] = {"Connection", "Fitting", "Terminator", "Subpipe"};

/// A new call of the method, component and method set and DrawingCall False, so that it ends
/// through its own OnComplete; nothing when the workspace's session is not open, for a request
/// then does nothing at all. Fails (91) when the workspace has gone.
std::shared_ptr<IHXDataServiceCall> NewCall(const std::weak_ptr<CHXDwgWorkspace>& workspace, const char* method);

/// Writes the request every pipe-browser call but the list sends: one element "Object" whose
/// "ServerReference" is the pipe's or item's reference. Failures of the call pass to the caller.
void WriteObjectRequest(IHXDataServiceCall& call, const Variant& serverReference);

/// One child of a reply's root element: its element name and its two attributes.
struct ReplyEntry {
    std::string Element;
    std::string Name;
    std::string ServerReference;
};

/// Visits the children of the reply's root element in document order (the root's name is not
/// checked). Fails with 91 when the text is not one XML document, with 438 for a child that is not
/// an element and with 94 for one that lacks "Name" or "ServerReference"; the children before it
/// have been visited. A failure of the visitor passes on at once.
void ForEachEntry(const std::string& responseText, const std::function<void(const ReplyEntry&)>& visit);

/// Puts the text on the status bar of app's engine application and runs the editor's locate
/// command; does nothing when app is nothing. Engine failures pass to the caller.
void Locate(const std::shared_ptr<IHXDwgApp>& app, const std::string& statusText);

}  // namespace PipeBrowserProtocol
