#pragma once
// A drawing item's proxy as the rest of the library sees it: the engine object it stands for and the
// server reference of what it represents. The item proxies (labels, equipment, annotation items,
// connectors) implement it next to IHXObject; the writers and the annotation assembly ask for it.
// It holds only the members callers use so far.

#include <memory>
#include <string>

#include "UserServiceInclude/IHXObject.h"
#include "UserServiceInclude/IHXPresentedObject.h"
#include "UserServiceInclude/IRuzObject.h"
#include "platform/automation/AutomationObject.h"
#include "platform/automation/Variant.h"

class IHXAnnotationItem : public virtual AutomationObject {
public:
    /// The proxy's engine object; nothing while the proxy is detached.
    virtual std::shared_ptr<IRuzObject> RUZobject() = 0;
    /// The proxy's server reference; "" while the item is not on the server.
    virtual std::string ServerId() = 0;
    /// Stores the item's kind text (a connector's "Pipe", an equipment item's "Bubbles") in `Type`
    /// of the engine object's "HXAnnotationItem" set; no effect when the object has no such set.
    virtual void SetType(const std::string& type) = 0;
    /// Stores the text that goes with the kind (the pipe, the sheet connector) in `AuxData` of the
    /// same set; no effect when the object has no such set.
    virtual void SetAuxData(const std::string& auxData) = 0;
    /// True when the item is on the server (it has a server reference).
    virtual bool Exists() = 0;
    /// True when a change of the item must not be queued for the server (`IgnoreModify` of the
    /// item set); False without the set.
    virtual bool IgnoreModify() = 0;
    /// True when the next modification of the item asks for an undo mark; False without the set.
    virtual bool UndoModify() = 0;
    /// Marks the item as a mark-up item, or not (`MarkUp` of the item set); no effect without it.
    virtual void SetMarkUp(bool markUp) = 0;
    /// Called before the item's engine object is deleted: gives the record that names the item to
    /// the server afterwards (HXDeletedObjectProxy) and, when the item has a server reference, takes
    /// it off the drawing's id map: through the operation context `context` holds, or, when it is
    /// Empty, the id map of the item's own drawing.
    virtual std::shared_ptr<IHXObject> OnDelete(const Variant& context) = 0;
    /// The item's category (`Category` of the item set); "" without the set.
    virtual std::string Category() = 0;
    /// Stores the category when the object has the item set, then moves the object to the
    /// category's layer unless it shows on a highlight layer. Failures pass to the caller.
    virtual void SetCategory(const std::string& category) = 0;
    /// Whether the user may edit, resp. connect to, the represented server object (attributes of
    /// the item set); True without the set.
    virtual bool IsRepresentedObjEditable() = 0;
    virtual bool IsRepresentedObjConnectable() = 0;

    // Paste
    /// The server object the item represents, attached to the item's engine object; nothing when
    /// the object carries no "HXPresentedObject" set.
    virtual std::shared_ptr<IHXPresentedObject> Represents() = 0;
    /// Drops the item's server identity, so that a pasted item is written as new.
    virtual void OnPaste() = 0;
};
