#pragma once
// One server object in the form the server presents it for drawing: its server reference and the
// workspace it belongs to, its client id once drawn, its name, type, display name, default symbol
// and the further texts the server supplies (links, angles, positions, connections, sequence, map
// reference and symbol). Stockpile views hand these out; every drawing item hands out the one it
// represents. While attached to an engine object, every let also writes the engine object's
// "HXPresentedObject" attribute set and every get reads it back, so the values travel with the
// drawing.
//
// Members in slot order. Gets and lets are the two halves of one property.

#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IHXPresentedObject : public virtual AutomationObject {
public:
    /// Clears the values, then binds to the engine object, defining its "HXPresentedObject" set when
    /// missing; False (and left cleared) when the object is nothing.
    virtual bool Attach(const std::shared_ptr<IRuzObject>& object) = 0;
    /// Clears the values and lets go of the engine object; True.
    virtual bool Detach() = 0;
    /// Reads a `PresentedObjectReference` element (a node, or a text holding one); failures pass on.
    virtual bool ReadState(const Variant& persistState) = 0;
    /// Appends a `PresentedObjectReference` element to a parent node, or to a text; failures pass on.
    virtual bool WriteState(Variant& persistState, bool recurse) = 0;
    /// False only when attached to an engine object whose attribute set could not be reached.
    virtual bool IsValid() = 0;
    /// True when the server reference is not empty.
    virtual bool Exists() = 0;
    /// The server reference; "" while the object is not on the server.
    virtual std::string ServerId() = 0;
    /// The client id; for a drawn item, the item's engine path followed by "!Represents".
    virtual std::string ClientId() = 0;
    virtual void SetClientId(const std::string& clientId) = 0;
    virtual std::string ObjectName() = 0;
    virtual void SetObjectName(const std::string& name) = 0;
    /// An opaque text kept for callers; never written to XML.
    virtual std::string ObjectData() = 0;
    virtual void SetObjectData(const std::string& data) = 0;
    virtual std::string ObjectType() = 0;
    virtual void SetObjectType(const std::string& type) = 0;
    virtual std::string DefaultSymbol() = 0;
    virtual void SetDefaultSymbol(const std::string& symbol) = 0;
    /// Forgets the identity of a pasted copy: client id, server reference, server location and name.
    virtual void OnPaste() = 0;
    /// A new detached copy of the identity (see AssignmentOperator), to outlive a deleted item.
    virtual std::shared_ptr<IHXPresentedObject> OnDelete() = 0;
    /// The name of the workspace in which the server reference is valid.
    virtual std::string ServerLocation() = 0;
    /// Sets the server reference, and the server location to the current workspace's name (empty
    /// while detached).
    virtual void SetServerId(const std::string& serverId) = 0;
    virtual std::string ObjectDisplayName() = 0;
    virtual void SetObjectDisplayName(const std::string& name) = 0;
    virtual std::string ObjectStartLink() = 0;
    virtual void SetObjectStartLink(const std::string& link) = 0;
    virtual std::string ObjectEndLink() = 0;
    virtual void SetObjectEndLink(const std::string& link) = 0;
    virtual std::string ObjectStartAngle() = 0;
    virtual void SetObjectStartAngle(const std::string& angle) = 0;
    virtual std::string ObjectEndAngle() = 0;
    virtual void SetObjectEndAngle(const std::string& angle) = 0;
    virtual std::string ObjectConnections() = 0;
    virtual void SetObjectConnections(const std::string& connections) = 0;
    virtual std::string ObjectPreceded() = 0;
    virtual void SetObjectPreceded(const std::string& preceded) = 0;
    virtual std::string ObjectSucceeded() = 0;
    virtual void SetObjectSucceeded(const std::string& succeeded) = 0;
    virtual std::string ObjectMapReference() = 0;
    virtual void SetObjectMapReference(const std::string& reference) = 0;
    virtual std::string ObjectMapSymbol() = 0;
    virtual void SetObjectMapSymbol(const std::string& symbol) = 0;
    virtual std::string ObjectStartPosition() = 0;
    virtual void SetObjectStartPosition(const std::string& position) = 0;
    virtual std::string ObjectEndPosition() = 0;
    virtual void SetObjectEndPosition(const std::string& position) = 0;
};
