#include "core/HXAnnotationMap.h"

void HXAnnotationMap::Initialize(const std::string& key, const std::string& clientId) {
    serverReference_ = key;
    clientId_ = clientId;
}

// An item without a server reference has no entry: recording "" would let every such item overwrite
// one shared entry and a lookup of "" find whichever came last.
std::shared_ptr<HXAnnotationMapEntry> HXAnnotationMap::Add(const std::string& serverReference,
                                                           const std::string& clientId) {
    if (serverReference.empty()) return nullptr;
    if (auto* existing = entries_.Find(serverReference)) {
        (*existing)->SetClientId(clientId);
        return nullptr;
    }
    auto entry = std::make_shared<HXAnnotationMapEntry>();
    entry->Initialize(serverReference, clientId);
    entries_.Add(entry, serverReference);
    return entry;
}

void HXAnnotationMap::Change(const std::string& serverReference, const std::string& clientId) {
    if (auto* existing = entries_.Find(serverReference)) (*existing)->SetClientId(clientId);
}
