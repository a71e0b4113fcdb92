#pragma once
// A drawing item's proxy as the rest of the library sees it, next to IHXObject: its identity, its
// category and flags (kept in the engine object's "HXAnnotationItem" set), the server object it
// represents, and what happens when it is pasted or deleted. Members in the interface's slot order.
// Getters of a missing set give "", -1, False or True as each says; setters then do nothing. The
// state exchange is IHXObject's ReadState and WriteState; this interface's own pair differ by
// class and are kept apart by name.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/library/IHXObject.h"
#include "UserServiceInclude/library/IHXPresentedObject.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IHXAnnotationItem : public virtual AutomationObject {
public:
    /// The proxy's server reference; "" while the item is not on the server.
    virtual std::string ServerId() = 0;
    /// The proxy's engine object; nothing while the proxy is detached.
    virtual std::shared_ptr<IRuzObject> RUZobject() = 0;
    /// The proxy type stored on the object; -1 without the set.
    virtual int32_t ProxyType() = 0;
    /// The server object the item presents: one object owned by the proxy for its whole life,
    /// attached to the item's engine object while the proxy is.
    virtual std::shared_ptr<IHXPresentedObject> Represents() = 0;
    /// Copies the other's identity (client id, server id, name, type, data) into the owned object,
    /// which itself is never replaced.
    virtual void SetRepresents(const std::shared_ptr<IHXPresentedObject>& other) = 0;
    virtual bool Attach(const std::shared_ptr<IRuzObject>& object) = 0;
    virtual bool Detach() = 0;
    /// Not the state exchange: what each class does here is its own (most answer False).
    virtual bool AnnotationItemReadState(const Variant& persistState, const Variant& context) = 0;
    virtual bool AnnotationItemWriteState(Variant& persistState, bool recurse) = 0;
    virtual bool IsValid() = 0;
    /// True when the item is on the server (it has a server reference).
    virtual bool Exists() = 0;
    /// Drops the item's server identity, so that a pasted item is written as new; the drawing's id
    /// map is not touched.
    virtual void OnPaste() = 0;
    /// Called before the item's engine object is deleted: gives the record that names the item to
    /// the server afterwards (HXDeletedObjectProxy) and, when the item has a server reference, takes
    /// it off the id map of the item's drawing. Nothing after a reported failure.
    virtual std::shared_ptr<IHXObject> OnDelete() = 0;
    /// The item's category; "" without the set.
    virtual std::string Category() = 0;
    /// Stores the category when the object has the set, then moves the object to the category's
    /// layer unless it shows on a highlight layer. Failures pass to the caller.
    virtual void SetCategory(const std::string& category) = 0;
    /// True when a change of the item must not be queued for the server; False without the set.
    virtual bool IgnoreModify() = 0;
    virtual void SetIgnoreModify(bool ignore) = 0;
    /// Whether the item is a mark-up item; only annotation items keep it.
    virtual bool MarkUp() = 0;
    virtual void SetMarkUp(bool markUp) = 0;
    /// Whether the user may edit, resp. connect to, the represented server object.
    virtual bool IsRepresentedObjEditable() = 0;
    virtual bool IsRepresentedObjConnectable() = 0;
    /// The item's kind text (a connector's "Pipe", an equipment item's "Bubbles").
    virtual std::string Type() = 0;
    virtual void SetType(const std::string& type) = 0;
    /// The text that goes with the kind (the pipe, the sheet connector).
    virtual std::string AuxData() = 0;
    virtual void SetAuxData(const std::string& auxData) = 0;
    /// Whether the next modification of the item asks for an undo mark; only equipment keeps it.
    virtual bool UndoModify() = 0;
    virtual void SetUndoModify(bool undo) = 0;
};
