#pragma once
// The label utilities, in the least form the application object needs until the labels are built:
// RefreshLabels records what it was asked (for the print events and their tests) and switches the
// engine's screen updating off around the work, back on on every exit. Redrawing the value and
// units fields of each smart label comes with the label proxy.

#include <array>
#include <memory>
#include <vector>

#include "UserServiceInclude/IRuzApplication.h"

class IHXDwgApp;

namespace LabelUtilities {

/// The seven label display options, in the order "Label_DisplayUndefinedValue",
/// "Label_DisplaySecureValues", "Label_DisplayHeldFlag", "Label_DisplayLockedFlag",
/// "Label_DisplaySecureFlag", "Label_DisplayDerivedFlag", "Label_DisplayCaseDifferentFlag".
using LabelDisplay = std::array<bool, 7>;

struct RefreshRequest {
    std::shared_ptr<IRuzDocument> Document;
    LabelDisplay Display;
};

/// Redraws the smart labels of the document with the options. Failures are trapped inside.
void RefreshLabels(IHXDwgApp& application, const std::shared_ptr<IRuzDocument>& document, const LabelDisplay& display);

/// Every request made so far, in order; a test clears it.
std::vector<RefreshRequest>& RefreshRequests();

}  // namespace LabelUtilities
