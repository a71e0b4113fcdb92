/*
 * Queues completions and pushed messages in one first-in, first-out line that runs only when
 * pumped, and keeps weak references to its sessions so that pushes can find them.
 */
#include "platform/clienttools/ClientLibrary.h"

#include "platform/clienttools/ClientWorkspace.h"
#include "platform/clienttools/HXCTGlobals.h"

std::shared_ptr<ClientLibrary> ClientLibrary::Create(std::shared_ptr<ServerDouble> server) {
    // The constructor is private, which rules out make_shared here.
    std::shared_ptr<ClientLibrary> library(new ClientLibrary(std::move(server)));
    library->server_->SetPushTarget(library);
    return library;
}

std::shared_ptr<IHXClientSession> ClientLibrary::CreateSession() {
    auto session = std::make_shared<ClientWorkspace>(shared_from_this());
    std::erase_if(sessions_, [](const std::weak_ptr<ClientWorkspace>& kept) { return kept.expired(); });
    sessions_.push_back(session);
    return session;
}

std::shared_ptr<IHXCTGlobals> ClientLibrary::CreateGlobals() { return std::make_shared<HXCTGlobals>(productName_); }

int32_t ClientLibrary::DeliverPendingCompletions() {
    int32_t delivered = 0;
    // The count is fixed at the start: with three waiting and the first posting another, three run
    // and the fourth stays.
    for (size_t waiting = pending_.size(); waiting > 0; --waiting) {
        ++delivered;
        DeliverNextCompletion();
    }
    return delivered;
}

bool ClientLibrary::DeliverNextCompletion() {
    if (pending_.empty()) return false;
    std::function<void()> delivery = std::move(pending_.front());
    // Taken off the queue before it runs, so a delivery that throws is not repeated.
    pending_.pop_front();
    delivery();
    return true;
}

// The server sends to the sessions that take the message now; one closed since drops it.
void ClientLibrary::Push(const ServerPush& push) {
    for (const auto& kept : sessions_) {
        auto session = kept.lock();
        if (!session || !session->Accepts(push)) continue;
        Post([kept, push] {
            auto live = kept.lock();
            if (live && live->Accepts(push)) live->Deliver(push);
        });
    }
}
