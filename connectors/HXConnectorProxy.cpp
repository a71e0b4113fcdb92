#include "connectors/HXConnectorProxy.h"

#include "core/HXCnst.h"
#include "platform/automation/ErrorTrap.h"

namespace {

constexpr const char* kFlowDirection = "FlowDirection";
constexpr const char* kConnectionID = "ConnectionID";
constexpr int32_t kUnspecifiedFlow = 3;
// The context-menu command that lets the user change the flow direction, and the macro it runs.
constexpr int32_t kFlowDirectionCommand = 12023;
constexpr const char* kFlowDirectionMacro = "VA380FlowDirection.FlowDirection\"OneShot";

}  // namespace

HXConnectorProxy::HXConnectorProxy() {
    end1_->SetSide(0);
    end2_->SetSide(1);
}

std::shared_ptr<IHXConnectorFeature> HXConnectorProxy::End(const std::shared_ptr<HXConnectorEnd>& end) {
    if (!end->HasOwner()) end->SetOwner(std::static_pointer_cast<IHXAnnotationItem>(shared_from_this()));
    return end;
}

void HXConnectorProxy::SetCategory(const std::string& category) {
    OperationScope scope(*this);
    std::string step = "Updating AttributSet";
    TrapWith(
        false,
        [&] {
            Write("Category", Variant(category));
            step = "Setting layer";
            MoveToCategoryLayer(category);
            return true;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, "HXConnectorProxy::PutCategory - " + step); });
}

bool HXConnectorProxy::MenuItemSelected(int32_t id) {
    if (id != kFlowDirectionCommand) return HXMenuItemProxy::MenuItemSelected(id);
    return Trap(MenuContext(true), false, [&] {
        Editor().RunMacro(kFlowDirectionMacro);
        return true;
    });
}

int32_t HXConnectorProxy::FlowDirection() {
    OperationScope scope(*this);
    const auto set = KindSet();
    return set ? set->Item(kFlowDirection)->Value().ToInt32() : kUnspecifiedFlow;
}

void HXConnectorProxy::SetFlowDirection(int32_t direction) {
    WriteConnectorAttribute(kFlowDirection, VariantType::Int32, Variant(direction));
}

std::string HXConnectorProxy::ConnectionID() {
    OperationScope scope(*this);
    const auto set = KindSet();
    return set ? set->Item(kConnectionID)->Value().ToText() : "";
}

void HXConnectorProxy::SetConnectionID(const std::string& id) {
    WriteConnectorAttribute(kConnectionID, VariantType::String, Variant(id));
}

void HXConnectorProxy::WriteConnectorAttribute(const char* name, VariantType type, const Variant& value) {
    OperationScope scope(*this);
    auto set = KindSet();
    if (!set) set = AddKindSet();
    auto attribute = TryOr(std::shared_ptr<IRuzAttribute>(), [&] { return set->Item(name); });
    if (!attribute) attribute = set->Add(name, type);
    attribute->SetValue(value);
}
