#pragma once
// The pipe browser as the host sees it: a tree of two levels filled from the server on request. The
// workspace hands out the pipe collection (IHXPipeBrowser); the collection lists the server's pipes
// (IHXPipeCollection, filled by Refresh, grown by Add); each pipe loads its items in four kinds
// (IHXPipe). Requests that are not waited for end later, on the host thread, and the object that
// made them then publishes event 1 (HXEventCode::RequestCompleted) through its IHXEventSource.
// Requests do nothing while the session is not open.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IHXDwgApp;

/// The kinds of a pipe's items, as the host passes them to IHXPipe::Count and Item. Host code uses
/// these numbers: do not change them.
namespace PipeItemKind {
constexpr int32_t Connection = 1;  ///< IHXConnection
constexpr int32_t Fitting = 2;     ///< IHXFitting
constexpr int32_t Terminator = 3;  ///< IHXTerminator
constexpr int32_t Subpipe = 4;     ///< IHXPipe
}  // namespace PipeItemKind

class IHXPipe : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;
    /// Puts "PipeBrowser <reference> <name>" on the editor's status bar and runs its locate command;
    /// does nothing when app is nothing. Engine failures pass to the caller.
    virtual void Locate(const std::shared_ptr<IHXDwgApp>& app) = 0;
    /// Asks the server for the pipe's items; the items loaded before stay until the reply arrives,
    /// which replaces all four kinds. app is not used.
    virtual void Load(const std::shared_ptr<IHXDwgApp>& app) = 0;
    /// The number of items of a kind; 0 for a number that names no kind. Fails (91) for a kind
    /// before the first load reply has arrived.
    virtual int32_t Count(int32_t kind) = 0;
    /// The item of a kind at a 1-based position or with a name (letter case aside); nothing for a
    /// number that names no kind. A position or name that is not there fails.
    virtual ObjectPtr Item(int32_t kind, const Variant& index) = 0;
    /// Shows the pipe on the drawings, waiting for the server to name its drawn objects: opens the
    /// drawings not open yet, moves the objects to coloured highlight layers, selects them, fits
    /// the view to them and records the connections with app; in pipe-making mode also writes
    /// item names as temporary texts. Nothing while the session is not open; failures are reported.
    virtual void Highlight(const std::shared_ptr<IHXDwgApp>& app) = 0;
    /// True when the pipe's server reference, read as a number, equals id; fails when it is not a
    /// number.
    virtual bool IsIDMatch(int32_t id) = 0;
    /// Shows the drawn objects of one item of the pipe (its server reference) on the active
    /// drawing. Nothing while the session is not open; failures are reported.
    virtual void HighlightItem(const std::shared_ptr<IHXDwgApp>& app, int32_t id) = 0;
    /// Compacts the pipe on the active drawing through the outside diagram hook. Failures of the
    /// engine, the drawing's proxy or the hook pass to the caller.
    virtual void Compact(const std::shared_ptr<IHXDwgApp>& app) = 0;
    /// The server reference as a number; fails when it is not one.
    virtual int32_t oID() = 0;
    /// Takes away the temporary texts of the pipe's highlights. Engine failures pass to the caller.
    virtual void Clear() = 0;
};

class IHXPipeCollection : public virtual AutomationObject {
public:
    virtual int32_t Count() = 0;
    /// The pipe at a 1-based position, or with a server reference given as text (letter case
    /// aside). A position or reference that is not there fails.
    virtual std::shared_ptr<IHXPipe> Item(const Variant& index) = 0;
    /// Empties the collection and asks the server for its pipes. True, also when the session is not
    /// open (nothing is asked then); False after a reported failure.
    virtual bool Refresh() = 0;
    /// Removes every pipe. Always False.
    virtual bool Clear() = 0;
    /// Asks the server for the pipe with that server reference and waits: the pipe is in the
    /// collection, at the last position, when Add returns (unless it was there already or the
    /// server did not name it; failures are reported, not passed on).
    virtual void Add(int32_t id) = 0;
};

class IHXPipeBrowser : public virtual AutomationObject {
public:
    /// The workspace's one pipe collection, made empty on first use; the same object every time.
    /// Nothing after a reported failure.
    virtual std::shared_ptr<IHXPipeCollection> PipeCollection() = 0;
};
