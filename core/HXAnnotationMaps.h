#pragma once
// The id maps of all open drawings, one per drawing and status, keyed by the map key (the document's
// server reference, "!" and status). The application object owns it for its life, adds a map when a
// document applies its status and finds maps by key; keys compare without regard to letter case.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/HXAnnotationMap.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/KeyedCollection.h"

class HXAnnotationMaps : public virtual AutomationObject {
public:
    /// The key of a drawing's map: the reference, "!" and the status; the reference alone when the
    /// status is empty, "" when the reference is empty.
    static std::string Key(const std::string& serverReference, const std::string& status);
    /// A new, empty map for the drawing, stored under the key. Fails with error 457 when the key is
    /// already used; the maps are then unchanged.
    std::shared_ptr<HXAnnotationMap> Add(const std::string& key, const std::string& clientId);
    /// The map under a key, or at a 1-based position; nothing when there is none.
    std::shared_ptr<HXAnnotationMap> Item(const std::string& key) const { return maps_.ItemOr(key, nullptr); }
    std::shared_ptr<HXAnnotationMap> Item(int32_t position) const { return maps_.ItemOr(position, nullptr); }
    int32_t Count() const { return maps_.Count(); }
    /// Drops a map; an absent key or position is ignored.
    void Remove(const std::string& key) { maps_.RemoveIfPresent(key); }
    void Remove(int32_t position) { maps_.RemoveIfPresent(position); }
    /// The maps in the order they were added.
    std::vector<std::shared_ptr<HXAnnotationMap>> NewEnum() const { return maps_.Values(); }

private:
    KeyedCollection<std::shared_ptr<HXAnnotationMap>> maps_;
};
