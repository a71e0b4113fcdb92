#pragma once
// The pipes of the pipe browser: the workspace makes the collection when the host first asks for
// its pipe browser, and keeps it. Refresh empties it and asks the server for every pipe
// ("DwgAppPipeBrowser::ListPipes", not waited for); Add asks for one pipe by id
// ("DwgAppPipeBrowser::AddPipe", waited for) and reads its reply as a pipe list, so that the pipe is
// in the collection when Add returns, where the application object looks for it.
//
// The collection owns its pipes, keyed by server reference (the first of a repeated reference
// stays), its event manager and the list call while it runs; it holds the workspace without owning
// it. A list reply arrives through the call's OnComplete when the host pumps the client library;
// only the latest request's reply is taken, and event 1 is published when it has been read whole.
// It must be held by a shared_ptr, since the call keeps it only weakly.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "UserServiceInclude/library/IHXEventSource.h"
#include "UserServiceInclude/library/IHXPipeBrowser.h"
#include "foundation/automation/KeyedCollection.h"
#include "workspace/HXEventManager.h"
#include "workspace/pipebrowser/HXPipe.h"

class CHXDwgWorkspace;

class HXPipeCollection : public IHXPipeCollection,
                         public IHXEventSource,
                         public IHXDataServiceCallEvents,
                         public std::enable_shared_from_this<HXPipeCollection> {
public:
    // IHXPipeCollection
    int32_t Count() override { return pipes_.Count(); }
    std::shared_ptr<IHXPipe> Item(const Variant& index) override { return ItemByIndex(pipes_, index); }
    bool Refresh() override;
    bool Clear() override;
    void Add(int32_t id) override;

    // IHXEventSource, through the event manager.
    int32_t Subscribe(const std::shared_ptr<IHXEventSink>& sink) override { return events_.Subscribe(sink); }
    void UnSubscribe(int32_t cookie) override { events_.UnSubscribe(cookie); }

    /// The pipe-list reply: a pipe per child of the reply's root, a reference already present
    /// skipped, then event 1. A reply that cannot be read whole is reported and keeps the pipes
    /// read before the failure, without the event. Replies of earlier requests are ignored.
    void OnComplete(const std::shared_ptr<IHXDataServiceCall>& request) override;

    // Set by the workspace that makes the collection.
    std::shared_ptr<CHXDwgWorkspace> OwnerWorkspace() const { return workspace_.lock(); }
    void SetOwnerWorkspace(std::weak_ptr<CHXDwgWorkspace> workspace) { workspace_ = std::move(workspace); }

private:
    void RequestOpen();
    void RequestAddPipe(int32_t id);
    /// Keeps the call as the one whose reply is taken.
    void Track(const std::shared_ptr<IHXDataServiceCall>& call);
    void AddPipeItem(const std::string& name, const std::string& reference);

    KeyedCollection<std::shared_ptr<HXPipe>> pipes_;  // keyed by server reference
    std::weak_ptr<CHXDwgWorkspace> workspace_;
    HXEventManager events_;
    std::shared_ptr<IHXDataServiceCall> refreshRequest_;
};
