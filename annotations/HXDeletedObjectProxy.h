#pragma once
// What a deleted drawing item leaves behind for the server. By the time the queue of engine changes
// is sent, the engine object and its attribute sets are gone, yet the document transaction still
// has to write a "Delete" naming the item. Each item proxy's OnDelete therefore copies the item's
// identity into one of these records and hands it on; being an IHXObject, the record is written
// like any other proxy.
//
// It holds only the server id, the client id and the proxy type, set once from the item, and never
// the engine object. No member traps: a failure goes to the proxy or transaction that called it.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXObject.h"

class HXDeletedObjectProxy : public IHXObject {
public:
    /// Copies, in this order, the item's server id, its proxy type and the client id of its engine
    /// object.
    void InitialzeFromObject(IHXObject& item);
    /// The record of an item known only by the server's reference and its kind.
    void InitialiseFromReference(const std::string& serverId, int32_t proxyType) {
        serverId_ = serverId;
        proxyType_ = proxyType;
    }

    /// The item's server id when it was deleted; "" when it never reached the server.
    std::string ServerId() override { return serverId_; }
    int32_t ProxyType() override { return proxyType_; }
    /// Always nothing: the engine object is gone.
    std::shared_ptr<IRuzObject> RUZobject() override { return nullptr; }
    /// The record binds to nothing and reads nothing: each does nothing and gives False.
    bool Attach(const std::shared_ptr<IRuzObject>&) override { return false; }
    bool Detach() override { return false; }
    bool ReadState(const Variant&, const Variant&) override { return false; }
    /// Writes "Document" for a document (proxy type 0), else "AnnotationElement", naming the item by
    /// its server id, or by its client id when it has none, never by both.
    bool WriteState(Variant& persistState, bool recurse) override;
    bool IsValid() override { return true; }
    /// True when the item had reached the server.
    bool Exists() override { return !serverId_.empty(); }

private:
    std::string serverId_;
    std::string clientId_;
    int32_t proxyType_ = 0;
};
