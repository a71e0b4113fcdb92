#pragma once
// A paste of engineering items into a drawing, as the host holds it: made by
// IHXDwgApp::InitialisePaste, which pastes the clipboard into a hidden source drawing and checks it.
// The host reads the flags and the failure text, may move the objects, and then pastes them with a
// paste type. Members in the interface's slot order.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzGeometry.h"
#include "foundation/automation/AutomationObject.h"

namespace PasteTypes {
constexpr int32_t Copy = 1;   ///< new server objects copied from the pasted ones
constexpr int32_t Clone = 2;  ///< new server objects cloned from the pasted ones
constexpr int32_t Link = 3;   ///< the pasted items keep representing the same server objects
}  // namespace PasteTypes

class IHXPasteContext : public virtual AutomationObject {
public:
    /// The pasted items belong to the user's workspace.
    virtual bool IsSameWorkGroup() = 0;
    virtual bool CanCloneAndLink() = 0;
    /// The checks found something to paste.
    virtual bool CanPasteObjects() = 0;
    /// The last reason not to paste, or the last outcome.
    virtual std::string FailureReason() = 0;
    /// Pastes the objects into the target drawing; always True, the outcome is FailureReason.
    virtual bool DoPaste(int32_t& pasteType) = 0;
    /// The box round the pasted objects; left as it is when there are none.
    virtual void Range(double& xMinimum, double& yMinimum, double& xMaximum, double& yMaximum) = 0;
    /// Moves the pasted objects in the source drawing.
    virtual void Transform(const std::shared_ptr<IRuzTransform>& transform) = 0;
    /// The centre of Range.
    virtual void GetCentroid(double& x, double& y) = 0;
    virtual bool CanClone() = 0;
    virtual bool CanLink() = 0;
};
