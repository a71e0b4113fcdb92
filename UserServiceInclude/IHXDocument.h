#pragma once
// What the host and the rest of the library ask of one drawing: its identity on the server and the
// engine objects drawn for server items. The document proxy implements it over the "HXDocument"
// attribute set of its engine document; the proxy factory hands it out for a document tagged as
// proxy type 0.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/IRuzObject.h"
#include "platform/automation/AutomationObject.h"

class IHXDocument : public virtual AutomationObject {
public:
    /// The drawing's server reference; "" while the drawing is not on the server or the proxy has
    /// no attribute set. Engine failures pass to the caller.
    virtual std::string DiagramId() = 0;
    /// The drawing's status text; "" without the attribute set and on any failure, never failing.
    /// With DiagramId it names the drawing's id map.
    virtual std::string Status() = 0;
    /// The drawing's process case number; 0, with a report, when the proxy has no attribute set.
    /// Engine failures pass to the caller.
    virtual int32_t Case() = 0;
    /// The drawing's name; "" without the attribute set. Engine failures pass to the caller.
    virtual std::string DiagramName() = 0;
    /// The engine document; nothing before the proxy is attached.
    virtual std::shared_ptr<IRuzObject> RUZobject() = 0;
    /// The engine object drawn in this drawing for the server item with that reference, found
    /// through the drawing's id map; nothing when it is not drawn here or the drawing has no map.
    /// Failures are reported and give nothing.
    virtual std::shared_ptr<IRuzObject> FindDrawingObject(const std::string& serverReference) = 0;
};
