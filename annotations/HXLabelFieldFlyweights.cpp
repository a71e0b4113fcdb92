/*
 * Carries one label field as a prepared XML element and appends it to whatever element a caller is
 * writing. The constructor makes an empty document, Bind has the label fill it, and WriteState
 * then copies its first child out, so Bind must come before the first write. Writing leaves the
 * prepared document as it was. The unsupported drawing item members share one reporting helper,
 * which names the concrete class.
 */
#include "annotations/HXLabelFieldFlyweights.h"

#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "annotations/HXLabelProxy.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"

namespace {

constexpr char kSource[] = "VA380ZUD_Class";
constexpr int32_t kNotImplemented = 9999;

}  // namespace

namespace {

Variant NewDocumentVariant() {
    // A pugixml node is only a handle into its document, so the object gets the document together
    // with its root node.
    const XmlDocumentPtr document = NewXmlDocument();
    return Variant(ObjectPtr(std::make_shared<XmlNodeObject>(document, document->root())));
}

}  // namespace

HXLabelFieldFlyweight::HXLabelFieldFlyweight() : document_(NewDocumentVariant()) {}

bool HXLabelFieldFlyweight::WriteState(Variant& persistState, bool) {
    return TrapWith(
        false,
        [&] {
            const auto target = QueryInterface<XmlNodeObject>(persistState.ToObject());
            // A document root is not of type node_element, so it is refused just like a variant
            // holding some other object.
            if (!target || target->Node.type() != pugi::node_element)
                throw AutomationError(AutomationErrors::TypeMismatch, ClassName(), "Type mismatch");
            const auto& own = *QueryInterface<XmlNodeObject>(document_.ToObject());
            const pugi::xml_node prepared = own.Node.first_child();
            // pugixml appends nothing and stays silent when given an empty node; the check makes a
            // write before Bind fail instead.
            RequireXmlNode(prepared);
            target->Node.append_copy(prepared);
            return true;
        },
        [&](const AutomationError& error) {
            // Only the source is replaced; number and description stay. For a type mismatch the
            // value flyweight returns "", so the source remains its class name, while the units
            // flyweight puts its own constant there.
            const std::string source = *WriteStateSource() ? WriteStateSource() : error.Source();
            ReportTrappedError(AutomationError(error.Number(), source, error.Description()),
                               std::string(ClassName()) + "::IHXObject_WriteState");
        });
}

int32_t HXLabelFieldFlyweight::ProxyType() { return ProxyTypes::Label; }

template <class R>
R HXLabelFieldFlyweight::NotImplemented(const char* member, R answer) const {
    TraceLog::Instance().ReportError(kSource, "Function not implemented", "", 0, kNotImplemented,
                                     std::string(ClassName()) + "::IHXObject_" + member, 48, 0, 0);
    return answer;
}

bool HXLabelFieldFlyweight::Attach(const std::shared_ptr<IRuzObject>&) { return NotImplemented("Attach", false); }
bool HXLabelFieldFlyweight::Detach() { return NotImplemented("Detach", false); }
std::shared_ptr<IRuzObject> HXLabelFieldFlyweight::RUZobject() {
    return NotImplemented("RUZobject", std::shared_ptr<IRuzObject>());
}
bool HXLabelFieldFlyweight::ReadState(const Variant&, const Variant&) { return NotImplemented("ReadState", false); }
std::string HXLabelFieldFlyweight::ServerId() { return NotImplemented("ServerId", std::string()); }

void HXLabelValFieldFlyweight::Bind(HXLabelProxy& label, const std::shared_ptr<IHXLabelValueField>& field) {
    // The flag only says that a field was given, and the label's getters bind only a field they
    // have found, so it is not looked at.
    bool written = false;
    label.WriteFieldState(Document(), field, written);
}

void HXLblUnitFieldFlyweight::Bind(HXLabelProxy& label, const std::shared_ptr<IHXLabelUnitsField>& field) {
    bool written = false;
    label.WriteUnitsFieldState(Document(), field, written);
}
