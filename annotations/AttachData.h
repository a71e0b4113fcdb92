#pragma once
// Where an annotation hangs: the item it hangs on (its owner, named to the server by its server
// reference), the primitive of that item and the point on it, and the leader lines running from the
// annotation's label to it. A proxy makes a fresh record for every transfer: on the way out it
// captures the record from the engine (GetAssemblyRef) and writes it into the item's element
// (WriteXML); on the way in it reads it back (ReadXML) and completes it against the drawing
// (Complete) before the item is glued (MHXAttachData). An item that hangs on nothing has no record:
// both answer False and nothing is written.
//
// Values that are not known are Null and are left out of the XML. `PrimitiveIndex` is a number when
// captured or completed and the attribute's text when read.

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "annotations/LeaderData.h"
#include "foundation/automation/Variant.h"

class HXContext;

class AttachData {
public:
    /// How far a point may lie from its target and still count as on it, in sheet units.
    static constexpr double kTolerance = 0.001;

    std::shared_ptr<IRuzObject> Owner;            ///< the symbol or connector holding the target
    std::shared_ptr<IRuzTransform> Transform;     ///< the owner's transform when it is a symbol
    std::string ServerReference;                  ///< the owner's server reference
    Variant PartName = Variant::Null();           ///< the target's name as a connect-point definition, or Null
    Variant PrimitiveIndex = Variant::Null();     ///< 1-based among the owner's drawing objects, or Null
    std::shared_ptr<IRuzObject> TargetPrimitive;  ///< the primitive the annotation is glued to
    Variant Parameter = Variant::Null();          ///< along the target primitive, or Null
    Variant X = Variant::Null();                  ///< the attach point, in sheet coordinates
    Variant Y = Variant::Null();
    LeaderData Leaders;                           ///< the leader lines, kept for the record's life

    /// Clears the record and keeps the application object whose factory names owners; the leaders
    /// take its engine's geometry services.
    void Initialise(const std::shared_ptr<IHXDwgApp>& application);
    /// Every field back to not known, the leaders emptied; the application object is dropped.
    void Clear();
    /// Captures where the object hangs: the smart label that is the object or holds it, the label's
    /// first target, the item owning that target, the target's position and name, the label's attach
    /// point and the parameter there; the label's leaders whenever there is a label. False when the
    /// object is in no label or the target has no owner. Failures are reported and give False.
    bool GetAssemblyRef(const std::shared_ptr<IRuzObject>& object);
    /// Resolves a read record against the drawing: the owner by server reference (the context's
    /// current item first), its transform for a symbol, the target primitive by index, part name and,
    /// when `allowPosition`, the attach point; without one the owner itself, its origin filling an
    /// unknown point. False when no owner is found. Failures are reported and give False.
    bool Complete(const std::shared_ptr<HXContext>& context, bool allowPosition);
    /// Reports (9999, "CAttachData::Check") a point or parameter that does not lie on the target
    /// within 0.001; a record on a symbol or connector as a whole passes. Never fails.
    void Check();
    /// Whether the completed record hangs the item on itself: its owner or target is the item's
    /// object, lies within it, or hangs on it through the labels holding them, at any depth (the
    /// target is then one of the item's own parts; HangingRing). Engine failures pass to the caller.
    bool HangsOn(const std::shared_ptr<IRuzObject>& item) const;
    /// Forgets the owner, its transform and the target: the record hangs on nothing, its point and
    /// leaders kept.
    void DropOwner();
    /// Appends `AssemblyReference` (with its `Attach` child and the leaders) to the node; nothing and
    /// False without an owner. Failures are reported and give False.
    bool WriteXML(pugi::xml_node node);
    /// Reads the element's `AssemblyReference` child and its leaders into the record without
    /// clearing it first. False when there is none. Failures are reported and give False.
    bool ReadXML(pugi::xml_node element);

private:
    bool CaptureOwner(IRuzSmartLabel& label);

    std::shared_ptr<IHXDwgApp> application_;
};
