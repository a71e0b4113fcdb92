#include "annotations/AttachData.h"

#include <cmath>

#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "annotations/HangingRing.h"
#include "annotations/MHXAttachData.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XML_IO.h"
#include "xml/XmlAttachTargets.h"
#include "xml/XmlReaders.h"
#include "xml/XmlRelatedObjects.h"

namespace {

// The label an annotation travels in: the object itself, or the label holding it.
std::shared_ptr<IRuzSmartLabel> LabelOf(const std::shared_ptr<IRuzObject>& object) {
    if (object->Type() == ruzSmartLabel2d) return RuzAs<IRuzSmartLabel>(object);
    return SymbolUtilities::ParentSmartLabel(object);
}

bool Unknown(const Variant& value) {
    return value.IsNull() || value.IsEmpty() || (value.Type() == VariantType::String && value.ToText().empty());
}

// A missing attribute is not known; the text as the server wrote it otherwise.
Variant RawAttribute(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? Variant(std::string(attribute.value())) : Variant::Null();
}

Variant NumberAttribute(pugi::xml_node element, const char* name) {
    return XML_IO::VariantToDouble(RawAttribute(element, name));
}

[[noreturn]] void Refuse(const std::string& message) {
    throw AutomationError(AutomationErrors::LibraryError, "", message);
}

}  // namespace

void AttachData::Initialise(const std::shared_ptr<IHXDwgApp>& application) {
    Clear();
    application_ = application;
    TrapStep("CAttachData::Initialise", [&] { Leaders.Initialize(RequireObject(application_).RUZApplication()); });
}

void AttachData::Clear() {
    Owner.reset();
    Transform.reset();
    ServerReference.clear();
    PartName = Variant::Null();
    PrimitiveIndex = Variant::Null();
    TargetPrimitive.reset();
    Parameter = Variant::Null();
    X = Variant::Null();
    Y = Variant::Null();
    application_.reset();
    Leaders.Clear();
}

// The leaders are collected whenever there is a label, even one whose target belongs to no item.
bool AttachData::GetAssemblyRef(const std::shared_ptr<IRuzObject>& object) {
    return Trap("CAttachData::GetAssemblyRef", false, [&] {
        RuzRequire(object);
        const auto label = LabelOf(object);
        if (!label) return false;
        const bool captured = label->TargetCount() >= 1 && CaptureOwner(*label);
        Leaders.GetLeaderData(label);
        return captured;
    });
}

// Neither a missing transform nor a point off the target's geometry stops the capture. A label glued to
// a drawn item that is neither a symbol nor a connector (a line of the sheet) hangs on that item, as
// reading the record made it; without this its writing left the record out and the server unhung it.
// Only a symbol's transform is the owner's, as completing a read record takes it: the server keeps
// a line or a pipe by its coordinates, so a line the user moved reads back with no transform, and a
// hung item written relative to the move would come back that far off.
bool AttachData::CaptureOwner(IRuzSmartLabel& label) {
    TargetPrimitive = label.Target(1);
    Owner = TargetPrimitive ? XML_IO::ParentObject(TargetPrimitive) : nullptr;
    if (!Owner && TargetPrimitive && TargetPrimitive->IsAttributeSetPresent(HXCnst::kAnnotationItemSet))
        Owner = TargetPrimitive;
    if (!Owner) return false;
    if (Owner->Type() == ruzSymbol2d)
        if (const auto graphic = InterfaceCast<IRuzGraphic>(Owner)) Transform = graphic->GetTransform();
    const auto ownerProxy = RequireObject(application_, "CAttachData").ProxyFactory()->NewProxyFromObject(Owner);
    ServerReference = RequireObject(ownerProxy, "CAttachData").ServerId();
    PrimitiveIndex = MHXAttachData::IndexOfPrimitive(Owner, TargetPrimitive);
    PartName = MHXAttachData::PartName(TargetPrimitive);
    double x = 0, y = 0;
    label.GetAttachPoint(0, x, y);
    X = x;
    Y = y;
    // A label hung on the owner itself (a symbol) has no curve to take a parameter on.
    if (const auto geometry = SymbolUtilities::GeometryOf(TargetPrimitive)) Parameter = geometry->GetParameterFromPoint(x, y);
    return true;
}

bool AttachData::Complete(const std::shared_ptr<HXContext>& context, bool allowPosition) {
    return Trap("CAttachData::Complete", false, [&] {
        if (!Owner) Owner = XML_IO::FindParentByServerId(context, ServerReference);
        if (!Owner) return false;
        if (!Transform && Owner->Type() == ruzSymbol2d) Transform = RuzAs<IRuzGraphic>(Owner)->GetTransform();
        if (TargetPrimitive) return true;
        TargetPrimitive = XML_IO::GetAttachPrimitive(Owner, PrimitiveIndex, PartName, Parameter, X, Y, allowPosition);
        if (TargetPrimitive) {
            PrimitiveIndex = MHXAttachData::IndexOfPrimitive(Owner, TargetPrimitive);
            return true;
        }
        // Nothing of the owner is named: the annotation hangs on the owner itself, at its origin
        // where the record tells no point.
        TargetPrimitive = Owner;
        double originX = 0, originY = 0;
        XML_IO::GetOrigin(Owner, originX, originY);
        if (Unknown(X)) X = originX;
        if (Unknown(Y)) Y = originY;
        return true;
    });
}

void AttachData::Check() {
    TrapStep("CAttachData::Check", [&] {
        if (!Owner) Refuse("Assembly reference has no parent");
        if (!TargetPrimitive) Refuse("Assembly reference has no target primitive");
        // A symbol or connector as a whole has no line to lie on: there is nothing to measure.
        if (TargetPrimitive->Type() == ruzSymbol2d || TargetPrimitive->Type() == ruzConnector2d) return;
        const auto geometry = RuzAs<IRuzPrimitive>(TargetPrimitive)->GetGeometry();
        if (Parameter.IsNull()) {
            if (X.IsNull() || Y.IsNull()) Refuse("no parameter or point specified in the assembly ref");
            double nearest = 0;
            const double distance = geometry->MinDistanceFromPoint(X.ToDouble(), Y.ToDouble(), nearest);
            if (distance > kTolerance)
                Refuse("distance between target and point specified exceed tolerance, dDelta = " + XML_IO::XMLWriteDbl(distance));
            return;
        }
        double low = 0, high = 0;
        geometry->GetParameterRange(low, high);
        if (!geometry->IsParameterInRange(Parameter.ToDouble(), low, high)) Refuse("parameter out of range");
        double pointX = 0, pointY = 0;
        geometry->GetPointFromParameter(Parameter.ToDouble(), pointX, pointY);
        if (X.IsNull() || Y.IsNull()) return;
        const double distance = std::hypot(pointX - X.ToDouble(), pointY - Y.ToDouble());
        if (distance > kTolerance)
            Refuse("parameter and point specified exceed tolerance, dDelta = " + XML_IO::XMLWriteDbl(distance));
    });
}

bool AttachData::HangsOn(const std::shared_ptr<IRuzObject>& item) const {
    if (!item || !Owner) return false;
    if (Owner == item || TargetPrimitive == item) return true;
    return HangingRing(item, TargetPrimitive ? TargetPrimitive : Owner).Closes();
}

void AttachData::DropOwner() {
    Owner.reset();
    Transform.reset();
    TargetPrimitive.reset();
}

bool AttachData::WriteXML(pugi::xml_node node) {
    return Trap("CAttachData::WriteXML", false, [&] {
        if (!Owner) return false;
        pugi::xml_node reference = XML_IO::AddElement(node, XML_DTD.sAssemblyReference);
        XML_IO::AddReferenceAttribute(reference, ProxyUtilities::RUZPath(Owner), ServerReference);
        pugi::xml_node attach = XML_IO::AddElement(reference, XML_DTD.sAttach);
        XML_IO::AddVariantAttribute(attach, XML_DTD.sPrimitiveIndex, PrimitiveIndex);
        XML_IO::AddVariantAttribute(attach, XML_DTD.sPartName, PartName);
        XML_IO::AddVariantAttribute(attach, XML_DTD.sParameter, Parameter);
        XML_IO::AddVariantAttribute(attach, XML_DTD.sX, X);
        XML_IO::AddVariantAttribute(attach, XML_DTD.sY, Y);
        Leaders.WriteXML(reference);
        return true;
    });
}

bool AttachData::ReadXML(pugi::xml_node element) {
    return Trap("CAttachData::ReadXML", false, [&] {
        const pugi::xml_node reference = element.child(XML_DTD.sAssemblyReference);
        if (!reference) return false;
        if (const pugi::xml_attribute server = reference.attribute(XML_DTD.sServerId)) ServerReference = server.value();
        if (const pugi::xml_node attach = reference.child(XML_DTD.sAttach)) {
            PrimitiveIndex = RawAttribute(attach, XML_DTD.sPrimitiveIndex);
            Parameter = NumberAttribute(attach, XML_DTD.sParameter);
            PartName = RawAttribute(attach, XML_DTD.sPartName);
            X = NumberAttribute(attach, XML_DTD.sX);
            Y = NumberAttribute(attach, XML_DTD.sY);
        }
        Leaders.ReadXML(reference);
        return true;
    });
}
