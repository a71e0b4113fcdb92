#pragma once
// The client library's global object: the product name, the login dialog, the error report and the
// number formatter that every number in the library's XML goes through. The library makes one
// wherever it needs one (IHXClientLibrary::CreateGlobals): the application object for its title,
// the workspace for the login dialog, the responses and the abort command for reports, XML_IO and
// the operation context for numbers.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXWorkspace.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

/// The kinds of value UnformatFromXML reads, by the numbers callers pass: do not change them.
namespace XMLValueKind {
constexpr int32_t Text = 1;
constexpr int32_t WholeNumber = 2;
constexpr int32_t Real = 3;
constexpr int32_t Boolean = 4;
constexpr int32_t Date = 5;  ///< days since 30 December 1899, written as a number
}  // namespace XMLValueKind

class IHXCTGlobals : public virtual AutomationObject {
public:
    virtual std::string ProductName() = 0;
    /// Shows the login dialog for the session, filled from it; on OK writes what the user entered
    /// (user name, password, workspace, business server) back to the session and gives true.
    virtual bool LoginDialog(const std::shared_ptr<IHXWorkspace>& session, int64_t ownerWindow) = 0;
    /// Shows a text with a second, explanatory text under a caption.
    virtual void Report(const std::string& text, const std::string& secondText, const std::string& caption,
                        int64_t ownerWindow) = 0;
    /// The shortest text that reads back to the same number, "." as separator, whatever the locale.
    /// Fails like Variant::ToDouble when the value is no number.
    virtual std::string DoubleToText(const Variant& value) = 0;
    /// Reads XML text as a value of the kind (XMLValueKind). Text that is not of the kind, and any
    /// other kind, give the text back unchanged; the caller's conversion then decides.
    virtual Variant UnformatFromXML(const std::string& text, int32_t kind) = 0;
};
