#pragma once
// One item of a drawing's id map: the item's server reference and its client id (its engine path).
// Made and kept by HXAnnotationMap; the operation context reads and changes it as proxies gain,
// change or lose their server references.

#include <string>

#include "foundation/automation/AutomationObject.h"

class HXAnnotationMapEntry : public virtual AutomationObject {
public:
    /// Stores both ids.
    void Initialize(const std::string& serverReference, const std::string& clientId);
    /// The item's server reference, also the entry's key in its map.
    const std::string& ServerReference() const { return serverReference_; }
    const std::string& ClientId() const { return clientId_; }
    void SetClientId(const std::string& clientId) { clientId_ = clientId; }

private:
    std::string serverReference_;
    std::string clientId_;
};
