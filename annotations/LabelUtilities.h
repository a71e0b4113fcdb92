#pragma once
// The label utilities: the display options label fields are shown with (read from the application's
// options, the view ones or their printed twins), and RefreshLabels, in the least form the print
// events need for now: it records what it was asked and switches the engine's screen updating off
// around the work, back on on every exit.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/IHXLabelFields.h"
#include "UserServiceInclude/IRuzApplication.h"

class IHXDwgApp;

namespace LabelUtilities {

/// The application options that say what label fields show, in the order of LabelDisplayOptions.
inline constexpr std::array<const char*, 7> kDisplayOptionNames = {
    "Label_DisplayUndefinedValue", "Label_DisplaySecureValues", "Label_DisplayHeldFlag",
    "Label_DisplayLockedFlag",     "Label_DisplaySecureFlag",   "Label_DisplayDerivedFlag",
    "Label_DisplayCaseDifferentFlag",
};
using LabelDisplay = LabelDisplayOptions;

/// The options (each name with the suffix, "_Print" for the printed twins) as Booleans, read once
/// each in order. Failures pass to the caller.
void GetOptions(IHXDwgApp& application, LabelDisplay& options, const std::string& suffix = "");

struct RefreshRequest {
    std::shared_ptr<IRuzDocument> Document;
    LabelDisplay Display;
};

/// Redraws the smart labels of the document with the options. Failures are trapped inside.
void RefreshLabels(IHXDwgApp& application, const std::shared_ptr<IRuzDocument>& document, const LabelDisplay& display);

/// Every request made so far, in order; a test clears it.
std::vector<RefreshRequest>& RefreshRequests();

}  // namespace LabelUtilities
