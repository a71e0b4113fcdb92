/*
 * Turns an event's stored path back into an engine object.
 */
#include "app/EWEventObject.h"

#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"

void EWEventObject::ResolveReference(const std::shared_ptr<IRuzObject>& application) {
    // The earlier object is let go before the lookup starts.
    object_.reset();
    object_ = TryOr(std::shared_ptr<IRuzObject>(),
                    [&] { return ProxyUtilities::FindRUZObject(application, reference_); });
}
