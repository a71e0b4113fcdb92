/*
 * Forwards the name and check number calls to the label, each inside an error trap that turns a
 * failure into a report. The label is looked up again within every such call, so a definition
 * whose label has been cleared fails there and not in its caller. The drawing item members share
 * one helper that reports the call and hands back a neutral answer.
 */
#include "annotations/HXLabelDefinition.h"

#include "annotations/HXLabelProxy.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"

namespace {

constexpr char kNameContext[] = "IHXLabelDefinition_Name";
constexpr char kChecksumContext[] = "IHXLabelDefinition_Checksum";

template <class R>
R NotSupported(const char* member, R answer) {
    TraceLog::Instance().ReportError("", "Method Not Supported for Label Definition", "", 0, 0,
                                     std::string("HXLabelDefinition::IHXObject_") + member, 48, 0, 0);
    return answer;
}

}  // namespace

// Raises when no label is set, so call it inside a trapped lambda; use the reference only for that
// call.
HXLabelProxy& HXLabelDefinition::Label() const {
    if (!label_) RaiseObjectVariableNotSet("HXLabelDefinition");
    return *label_;
}

std::string HXLabelDefinition::Name() {
    return Trap(kNameContext, std::string(), [&] { return Label().Name(); });
}

void HXLabelDefinition::SetName(const std::string& name) {
    TrapStep(kNameContext, [&] { Label().SetName(name); });
}

std::string HXLabelDefinition::Checksum() {
    return Trap(kChecksumContext, std::string(), [&] { return Label().Checksum(); });
}

// The label turns this text into a number without a trap of its own, so a failed conversion is
// reported here.
void HXLabelDefinition::SetChecksum(const std::string& checksum) {
    TrapStep(kChecksumContext, [&] { Label().SetChecksum(checksum); });
}

std::string HXLabelDefinition::ServerId() { return NotSupported("ServerId", std::string()); }
int32_t HXLabelDefinition::ProxyType() { return NotSupported("ProxyType", 0); }
std::shared_ptr<IRuzObject> HXLabelDefinition::RUZobject() {
    return NotSupported("RUZobject", std::shared_ptr<IRuzObject>());
}
bool HXLabelDefinition::Attach(const std::shared_ptr<IRuzObject>&) { return NotSupported("Attach", false); }
bool HXLabelDefinition::Detach() { return NotSupported("Detach", false); }
bool HXLabelDefinition::ReadState(const Variant&, const Variant&) { return NotSupported("ReadState", false); }
bool HXLabelDefinition::IsValid() { return NotSupported("IsValid", false); }
bool HXLabelDefinition::Exists() { return NotSupported("Exists", false); }
