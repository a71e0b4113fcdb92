#pragma once
// The list of items to bring to the front of the drawing order, behind the application object's
// IHXDwgApp members: items are listed per drawing ("<DiagramId>|<ServerId>" to item proxy) as they
// are read from the server and brought forward once the drawing is complete; only items of the active
// drawing come forward, and they stay listed until their drawing's entries are cleared. Besides, the
// raising of the editor's main window through the user interface port, the return of pending items to
// their category layers (the highlighter's guarded path), and the compaction of a pipe after the
// change queue is sent. The application object owns one for its whole life; it reaches the engine,
// the proxies, the change queue and the highlighter through the application's interfaces it is
// handed. A test may put one of its own in its place (CHXDwgApp::SetFrontList).

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CollaboratorServices;
class IHXDwgApp;
class IHXDwgProxyFactory;
class IHXObject;
class LibraryServices;

class BringToFrontList {
public:
    BringToFrontList(IHXDwgApp& application, IHXDwgProxyFactory& proxies, LibraryServices& library,
                     CollaboratorServices& services)
        : application_(application), proxies_(proxies), library_(library), services_(services) {}
    BringToFrontList(const BringToFrontList&) = delete;
    BringToFrontList& operator=(const BringToFrontList&) = delete;
    virtual ~BringToFrontList() = default;

    /// Lists the item under the active drawing; an item listed already stays as it was. Failures
    /// are reported.
    void AddSelectedObjectToFront(const std::shared_ptr<IHXObject>& item);
    /// Brings each listed item of the active drawing to the front. Failures are reported.
    void BringSelectedObjectsToFront();
    /// Forgets the items listed under that diagram id. Failures are reported.
    virtual void ClearSelectedObjectsToFront(int32_t documentId);
    /// Restores a minimised editor maximised and raises its main window above the others without
    /// keeping it there. Failures are reported.
    void BringToFront();
    /// Puts the active drawing's pending items back on their category layers. Failures are reported.
    void ClearPendingObjects();
    /// Sends the queued engine changes, then compacts the pipe when it is found. Failures are reported.
    void CompactPipe(int32_t pipeId);
    /// The items listed for the front, keyed by the drawing's diagram id, "|" and the item's
    /// server reference.
    const std::map<std::string, std::shared_ptr<IHXObject>>& ObjectsToFront() const { return objectsToFront_; }

private:
    IHXDwgApp& application_;
    IHXDwgProxyFactory& proxies_;
    LibraryServices& library_;
    CollaboratorServices& services_;
    std::map<std::string, std::shared_ptr<IHXObject>> objectsToFront_;
};
