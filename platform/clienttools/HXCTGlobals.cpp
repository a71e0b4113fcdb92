/*
 * Passes login and report dialogs to the user-interface port and converts between numbers and
 * text. UnformatFromXML picks a reader by kind, and each reader gives the text back as a text
 * value when it cannot convert it, so callers must check the type they receive.
 */
#include "platform/clienttools/HXCTGlobals.h"

#include <cmath>
#include <limits>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/AutomationError.h"
#include "foundation/automation/ErrorTrap.h"
#include "platform/clienttools/ClientToolsError.h"

namespace {

Variant ReadWholeNumber(const std::string& text) {
    double number = 0;
    // The range is tested before the cast, since converting a double outside int32_t is undefined.
    // A parsed 2.5 or 2147483648 stays text.
    if (!ParseDouble(text, number) || number != std::trunc(number) ||
        number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
        return Variant(text);
    return Variant(static_cast<int32_t>(number));
}

Variant ReadReal(const std::string& text) {
    double number = 0;
    return ParseDouble(text, number) ? Variant(number) : Variant(text);
}

Variant ReadBoolean(const std::string& text) {
    // The text itself is the fallback for a failed conversion.
    return TryOr(Variant(text), [&] { return Variant(Variant(text).ToBoolean()); });
}

Variant ReadDate(const std::string& text) {
    double days = 0;
    // Wrapping the day count in VariantDate makes the result a date instead of a plain real.
    return ParseDouble(text, days) ? Variant(VariantDate{days}) : Variant(text);
}

}  // namespace

bool HXCTGlobals::LoginDialog(const std::shared_ptr<IHXWorkspace>& session, int64_t /*ownerWindow*/) {
    if (!session) ThrowClientToolsError(AutomationErrors::ObjectRequired, "The login dialog needs a session");
    // The password starts empty, while the other fields show the session's present values.
    LoginDetails details{session->UserName(), "", session->Workspace(), session->BusinessServer()};
    // A declined dialog leaves the session untouched; an accepted one only fills it in, and
    // connecting is left to the caller.
    if (!UserInterfacePort().LoginDialog(details)) return false;
    session->SetUserName(details.UserName);
    session->SetPassword(details.Password);
    session->SetWorkspace(details.Workspace);
    session->SetBusinessServer(details.BusinessServer);
    return true;
}

void HXCTGlobals::Report(const std::string& text, const std::string& secondText, const std::string& caption,
                         int64_t /*ownerWindow*/) {
    UserInterfacePort().Report(text, secondText, caption);
}

std::string HXCTGlobals::DoubleToText(const Variant& value) { return FormatDouble(value.ToDouble()); }

Variant HXCTGlobals::UnformatFromXML(const std::string& text, int32_t kind) {
    switch (kind) {
    case XMLValueKind::WholeNumber: return ReadWholeNumber(text);
    case XMLValueKind::Real: return ReadReal(text);
    case XMLValueKind::Boolean: return ReadBoolean(text);
    case XMLValueKind::Date: return ReadDate(text);
    default: return Variant(text);
    }
}
