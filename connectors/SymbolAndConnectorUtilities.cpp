/*
 * Copies the allowed connect angles from one object's attribute set to another's and reads them
 * back as numbers. Both public copy routines find the source's set first, then obtain a set on the
 * target and pass the two to one shared copy loop. One routine replaces what the target had, the
 * other fills only a target without a set. The loop lets failures through, and the routines around
 * it trap and report them.
 */
#include "connectors/SymbolAndConnectorUtilities.h"

#include "core/HXCnst.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/trace/TraceLog.h"

namespace SymbolAndConnectorUtilities {

namespace {

constexpr const char* kSource = "SymbolAndConnectorUtilities";
constexpr const char* kAngleCount = "AngleCount";
// The error a target that could not be given its set is refused with.
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80040001u);

}  // namespace

// A set the copy left half written would tell the point's angles wrong: it goes, and the failure
// goes on to the caller.
void CopyAngleAttributes(IRuzAttributeSet& from, const std::shared_ptr<IRuzObject>& target, IRuzAttributeSet& to) {
    // Armed before the first attribute is touched, so a failure at any later step triggers it. A
    // failure of the removal itself is swallowed, so the caller still gets the original error.
    ScopeGuard halfWritten([&] { IgnoringFailure([&] { HXCnst::RemoveConnectAnglesSet(target); }); });
    int32_t count = 0;
    const int32_t attributes = from.Count();
    for (int32_t position = 1; position <= attributes; ++position) {
        const auto attribute = from.Item(position);
        const std::string name = attribute->Name();
        // The source's own `AngleCount` is skipped here too, since "ngleCount" is not numeric. A
        // source holding A1, A3 and an `AngleCount` of 5 thus gives the target A1, A3 and a count
        // of 2.
        if (!IsAngleName(name)) continue;
        to.Add(name, VariantType::Double)->SetValue(attribute->Value());
        ++count;
    }
    to.Add(kAngleCount, VariantType::Int32)->SetValue(Variant(count));
    halfWritten.Dismiss();
}

std::vector<double> AngleValues(IRuzAttributeSet& set) {
    std::vector<double> angles;
    const int32_t attributes = set.Count();
    for (int32_t position = 1; position <= attributes; ++position) {
        const auto attribute = set.Item(position);
        if (IsAngleName(attribute->Name())) angles.push_back(attribute->Value().ToDouble());
    }
    return angles;
}

bool IsAngleName(const std::string& name) {
    // The length test turns away a bare "A", which has no number to check.
    return name.size() > 1 && name[0] == 'A' && Variant(name.substr(1)).IsNumeric();
}

void CopyConnectAngles(const std::shared_ptr<IRuzObject>& source, const std::shared_ptr<IRuzObject>& target) {
    if (!source || !target) {
        TraceLog::Instance().ReportError(kSource, "Invalid arguments", "", 0, 0, "CopyConnectAngles", 48);
        return;
    }
    TrapStep("CopyConnectAngles", [&] {
        const auto from = HXCnst::FindConnectAnglesSet(source);
        // Leaving before the target's set is replaced keeps its old angles when the source has
        // none to give.
        if (!from) return;
        const auto to = CreateConnectAnglesAttributeSet(target);
        // A failed creation leaves the old set, if any, but no new one to write through.
        if (!to || !HXCnst::FindConnectAnglesSet(target))
            throw AutomationError(kInvalidArgument, kSource, "Invalid argument");
        CopyAngleAttributes(*from, target, *to);
    });
}

std::shared_ptr<IRuzAttributeSet> CreateConnectAnglesAttributeSet(const std::shared_ptr<IRuzObject>& object) {
    return Trap("CreateConnectAnglesAttributeSet", std::shared_ptr<IRuzAttributeSet>(), [&] {
        if (HXCnst::FindConnectAnglesSet(object)) HXCnst::RemoveConnectAnglesSet(object);
        return HXCnst::AddConnectAnglesSet(object);
    });
}

void InitialiseAngleSets(const std::shared_ptr<IRuzObject>& source, const std::shared_ptr<IRuzObject>& target) {
    TrapStep("InitialiseAngleSets", [&] {
        // Even a set without angles counts as present and stops the copy.
        if (HXCnst::FindConnectAnglesSet(target)) return;
        const auto from = HXCnst::FindConnectAnglesSet(source);
        if (!from) return;
        CopyAngleAttributes(*from, target, *HXCnst::AddConnectAnglesSet(target));
    });
}

}  // namespace SymbolAndConnectorUtilities
