#pragma once
// How the item proxies handle attach records and leader lines: fresh records for each transfer,
// the record's operations under the module's traps, the index and part name of a target primitive,
// gluing an annotation symbol to its target through a smart label (ProcessAttach), and rebuilding
// a label's leader lines from stored geometries (UpdateLeaders). The module keeps no state; the
// application object it works with is the XML module's (XML_IO::Application).
//
// Each operation but NewAttachData and ClearAttachData reports a failure under its own name and
// gives its default (False, Null or nothing).

#include <memory>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/library/IHXObject.h"
#include "annotations/AttachData.h"
#include "annotations/LeaderData.h"
#include "foundation/automation/Variant.h"

class HXContext;

namespace MHXAttachData {

/// Replaces the record with a new one, cleared and initialised with the application object.
/// Failures reach the caller.
void NewAttachData(AttachData& record);
/// Clears the record; failures are ignored.
void ClearAttachData(AttachData& record);
bool ReadAttach(pugi::xml_node node, AttachData& record);
bool WriteAssemblyRefEx(pugi::xml_node node, AttachData& record);
bool GetAssemblyRef(const std::shared_ptr<IRuzObject>& object, AttachData& record);
void CheckAssemblyRef(AttachData& record);
bool CompleteAttachData(const std::shared_ptr<HXContext>& context, AttachData& record, bool allowPosition);

/// Glues the item's object to the record's target: the record is completed (without falling back
/// to the attach point; an owner that cannot be found is reported as 9999 "Insufficient attach
/// information available to complete the attach operation" and nothing is glued), then a loose
/// symbol gets a new label on the context's sheet at its origin and a hosted one has its label
/// re-targeted, turned as the owner is; a label without leaders gets the default leader when the
/// record had leaders. True when glued.
bool ProcessAttach(IHXObject& item, const std::shared_ptr<HXContext>& context, AttachData& record);
/// Gives a label without leaders one from its origin to its attach point; True.
bool AddDefaultLeader(const std::shared_ptr<IRuzSmartLabel>& label);
/// A line string from the label's origin to its attach point.
std::shared_ptr<IRuzLineStringGeometry> DefaultLeaderGeometry(const std::shared_ptr<IRuzSmartLabel>& label);
/// Replaces the label's leaders by lines along the stored geometries, moved from label-relative to
/// sheet coordinates (the geometries themselves move); a stored leader of fewer than two vertices
/// becomes the default leader. A failure ends it, the leaders made so far staying.
void UpdateLeaders(const std::shared_ptr<IRuzSmartLabel>& label, LeaderData& leaders, double width);
/// The translation by the label's origin; its inverse makes sheet coordinates label-relative.
std::shared_ptr<IRuzTransform> GetShiftTransform(const std::shared_ptr<IRuzSmartLabel>& label);
/// The 1-based position of the first of the owner's drawing objects with the primitive's name; Null
/// for the owner itself and for a primitive not among them. A connector's line string is its 1.
Variant IndexOfPrimitive(const std::shared_ptr<IRuzObject>& owner, const std::shared_ptr<IRuzObject>& primitive);
/// The primitive's name as a connect-point definition; Null for any other primitive.
Variant PartName(const std::shared_ptr<IRuzObject>& primitive);

}  // namespace MHXAttachData
