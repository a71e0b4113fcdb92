#include "annotations/AttachData.h"

#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "annotations/SymbolUtilities.h"
#include "core/ProxyUtilities.h"
#include "platform/automation/ErrorTrap.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XML_IO.h"
#include "xml/XmlReaders.h"
#include "xml/XmlRelatedObjects.h"

namespace {

// The label an annotation travels in: the object itself, or the label holding it.
std::shared_ptr<IRuzSmartLabel> LabelOf(const std::shared_ptr<IRuzObject>& object) {
    if (object->Type() == ruzSmartLabel2d) return RuzAs<IRuzSmartLabel>(object);
    return SymbolUtilities::ParentSmartLabel(object);
}

// Identity is by name: two members of one name give the lower position.
Variant IndexOfPrimitive(const std::shared_ptr<IRuzObject>& owner, const std::shared_ptr<IRuzObject>& primitive) {
    const auto container = std::dynamic_pointer_cast<IRuzContainer>(owner);
    if (!container || owner == primitive) return Variant::Null();
    const auto members = container->DrawingObjects();
    const std::string name = primitive->name();
    for (int32_t position = 1; position <= members->Count(); ++position)
        if (members->Item(position)->name() == name) return Variant(position);
    return Variant::Null();
}

// A missing attribute is not known; the text as the server wrote it otherwise.
Variant RawAttribute(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? Variant(std::string(attribute.value())) : Variant::Null();
}

Variant NumberAttribute(pugi::xml_node element, const char* name) {
    return XML_IO::VariantToDouble(RawAttribute(element, name));
}

}  // namespace

void AttachData::Initialise(const std::shared_ptr<IHXDwgApp>& application) {
    Clear();
    application_ = application;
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
}

bool AttachData::GetAssemblyRef(const std::shared_ptr<IRuzObject>& object) {
    return Trap("CAttachData::GetAssemblyRef", false, [&] {
        RuzRequire(object);
        const auto label = LabelOf(object);
        if (!label || label->TargetCount() < 1) return false;
        TargetPrimitive = label->Target(1);
        Owner = TargetPrimitive ? XML_IO::ParentObject(TargetPrimitive) : nullptr;
        if (!Owner) return false;
        IgnoringFailure([&] { Transform = RuzAs<IRuzGraphic>(Owner)->GetTransform(); });
        const auto ownerProxy = RequireObject(application_, "CAttachData").ProxyFactory()->NewProxyFromObject(Owner);
        ServerReference = RequireObject(ownerProxy, "CAttachData").ServerId();
        PrimitiveIndex = IndexOfPrimitive(Owner, TargetPrimitive);
        return true;
    });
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
        return true;
    });
}
