#pragma once
// One pipe of the pipe browser: the host loads its items from the server and reaches them by kind
// (connections, fittings, terminators and sub-pipes, which are pipes themselves), locates the pipe
// on the drawing and compacts it through the outside diagram hook. The pipe collection, or the
// parent pipe for a sub-pipe, makes it and sets its name, server reference and workspace at once.
//
// Besides what every entry keeps, a pipe owns its four item collections (absent until the first
// load reply, replaced as a whole by each one after it) and the load call while it runs. The load
// reply arrives through the call's OnComplete when the host pumps the client library; only the
// latest load's reply is taken, and event 1 is published when it has been read whole. It must be
// held by a shared_ptr, since the call keeps it only weakly. Showing the pipe on the drawings is
// its PipeHighlighter's, which keeps the pipe's temporary texts until Clear.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "UserServiceInclude/library/IHXPipeBrowser.h"
#include "foundation/automation/KeyedCollection.h"
#include "workspace/pipebrowser/PipeBrowserEntry.h"
#include "workspace/pipebrowser/PipeHighlighter.h"

class CHXDwgWorkspace;

class HXPipe : public IHXPipe,
               public PipeBrowserEntry,
               public IHXDataServiceCallEvents,
               public std::enable_shared_from_this<HXPipe> {
public:
    /// A new pipe with its name, server reference and workspace, and no items loaded yet.
    static std::shared_ptr<HXPipe> Create(const std::string& name, const std::string& reference,
                                          const std::weak_ptr<CHXDwgWorkspace>& workspace);

    // IHXPipe
    std::string Name() override { return name_; }
    void Locate(const std::shared_ptr<IHXDwgApp>& app) override;
    /// Sends "DwgAppPipeBrowser::LoadPipe" without waiting; nothing while the session is not open.
    /// Failures are reported, not passed on.
    void Load(const std::shared_ptr<IHXDwgApp>& app) override;
    int32_t Count(int32_t kind) override;
    ObjectPtr Item(int32_t kind, const Variant& index) override;
    void Highlight(const std::shared_ptr<IHXDwgApp>& app) override {
        highlighter_.HighlightPipe(app, workspace_, reference_);
    }
    bool IsIDMatch(int32_t id) override;
    void HighlightItem(const std::shared_ptr<IHXDwgApp>& app, int32_t id) override {
        highlighter_.HighlightPipeItem(app, workspace_, id);
    }
    /// Runs the hook's "Compact" for this pipe on the active drawing (its diagram id and case from
    /// the drawing's proxy), in the session, owned by the editor's main window.
    void Compact(const std::shared_ptr<IHXDwgApp>& app) override;
    int32_t oID() override;
    void Clear() override { highlighter_.Clear(); }

    /// The load reply: the four kinds are replaced, then filled from the reply's elements
    /// "Connection", "Fitting", "Terminator" and "Subpipe" (others skipped), then event 1 is
    /// published. A reply that cannot be read whole is reported and keeps the items read before the
    /// failure, without the event. Replies of earlier loads are ignored.
    void OnComplete(const std::shared_ptr<IHXDataServiceCall>& request) override;

private:
    using Items = KeyedCollection<ObjectPtr>;
    static constexpr size_t kKinds = 4;

    /// The collection of a kind (1 to 4); nothing for any other number.
    std::shared_ptr<Items>* ItemsOf(int32_t kind);
    void AddItem(int32_t kind, const std::string& name, const std::string& reference);

    std::array<std::shared_ptr<Items>, kKinds> items_;  // by kind - 1; keyed by item name
    std::shared_ptr<IHXDataServiceCall> loadRequest_;
    PipeHighlighter highlighter_;
};
