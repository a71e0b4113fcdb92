#pragma once
// Where an annotation hangs: the item it hangs on (its owner, named to the server by its server
// reference), the primitive of that item and the point on it. A proxy makes a fresh record for
// every transfer: on the way out it captures the record from the engine (GetAssemblyRef) and writes
// it into the item's element (WriteXML); on the way in it reads it back (ReadXML). An item that
// hangs on nothing has no record: both answer False and nothing is written.
// Leader lines and gluing an incoming record to the drawing are not built yet.

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/IHXDwgApp.h"
#include "UserServiceInclude/IRuzApplication.h"
#include "platform/automation/Variant.h"

class AttachData {
public:
    std::shared_ptr<IRuzObject> Owner;            ///< the symbol or connector holding the target
    std::shared_ptr<IRuzTransform> Transform;     ///< the owner's transform
    std::string ServerReference;                  ///< the owner's server reference
    Variant PartName = Variant::Null();           ///< text, or Null when not known
    Variant PrimitiveIndex = Variant::Null();     ///< 1-based among the owner's drawing objects, or Null
    std::shared_ptr<IRuzObject> TargetPrimitive;  ///< the primitive the annotation is glued to
    Variant Parameter = Variant::Null();          ///< along the target primitive, or Null
    Variant X = Variant::Null();
    Variant Y = Variant::Null();

    /// Clears the record and keeps the application object whose factory names owners.
    void Initialise(const std::shared_ptr<IHXDwgApp>& application);
    /// Every field back to not known; the application object is dropped.
    void Clear();
    /// Captures where the object hangs: the smart label that is the object or holds it, the label's
    /// first target and the item owning that target. False when the object is in no label or the
    /// label's target has no owner. Failures are reported and give False.
    bool GetAssemblyRef(const std::shared_ptr<IRuzObject>& object);
    /// Appends `AssemblyReference` (with its `Attach` child) to the node; nothing and False without
    /// an owner. Failures are reported and give False.
    bool WriteXML(pugi::xml_node node);
    /// Reads the element's `AssemblyReference` child into the record without clearing it first.
    /// False when there is none. Failures are reported and give False.
    bool ReadXML(pugi::xml_node element);

private:
    std::shared_ptr<IHXDwgApp> application_;
};
