#pragma once
// The smart labels of a drawing as a whole: the display options their value fields are shown with
// (read from the application's options, the view ones or their "_Print" twins) and RefreshLabels,
// which redraws every field of the labels on the active sheet with a set of those options; the print
// events call it with the print options before printing and the view options after.

#include <array>
#include <memory>
#include <string>

#include "UserServiceInclude/components/IHXLabelFields.h"
#include "UserServiceInclude/engine/IRuzApplication.h"

class IHXDwgApp;

namespace LabelUtilities {

/// The application options that say what label fields show, in the order of LabelDisplayOptions.
inline constexpr std::array<const char*, 7> kDisplayOptionNames = {
    "Label_DisplayUndefinedValue",    "Label_DisplaySecureValues", "Label_DisplayHeldFlag",
    "Label_DisplayLockedFlag",        "Label_DisplaySecureFlag",   "Label_DisplayDerivedFlag",
    "Label_DisplayCaseDifferentFlag",
};
using LabelDisplay = LabelDisplayOptions;

/// The options (each name with the suffix, "_Print" for the printed twins) as Booleans, read once
/// each in order. Failures pass to the caller.
void GetOptions(IHXDwgApp& application, LabelDisplay& options, const std::string& suffix = "");

/// Renders each value field of the active sheet's smart labels with the options and the generic
/// services (given the application's workspace first) and applies each units field, with screen
/// updating and the application's event handling off; then gives both back as they were and
/// repaints every sheet. A failure is reported ("RefreshLabels") and ends the walk; what was switched
/// is given back and the sheets repainted all the same.
void RefreshLabels(IHXDwgApp& application, const std::shared_ptr<IRuzDocument>& document, LabelDisplay& display);

/// Repaints each sheet of the document; failures are passed over.
void RepaintAllSheets(const std::shared_ptr<IRuzDocument>& document);

}  // namespace LabelUtilities
