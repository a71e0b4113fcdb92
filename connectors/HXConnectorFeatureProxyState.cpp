// The connect point's state in the server's XML: where it hangs (the attach record naming its symbol
// and the definition it sits on), its graphic, and in `SubClass`/`ConnectorFeature` the definition's
// name; the server adds the connector end attached to it. Reading places the point in a smart label
// glued to its definition, turned as the symbol is, with the definition's allowed angles.

#include <string>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "annotations/MHXAttachData.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "connectors/SymbolAndConnectorUtilities.h"
#include "core/HXContext.h"
#include "core/StoredKinds.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"
#include "xml/XmlDom.h"
#include "xml/XmlGlue.h"
#include "xml/XmlPrimitiveWriters.h"
#include "xml/XmlReaders.h"

void HXConnectorFeatureProxy::WriteKindState(pugi::xml_node element) {
    AttachData record;
    MHXAttachData::NewAttachData(record);
    if (MHXAttachData::GetAssemblyRef(RUZobject(), record)) MHXAttachData::WriteAssemblyRefEx(element, record);
    XML_IO::WritePrimitive(element, shared_from_this(), nullptr);
    const pugi::xml_node feature = XML_IO::AddElement(XML_IO::AddElement(element, XML_DTD.sSubClass), XML_DTD.sConnectorFeature);
    if (const std::string definition = DefinitionName(); !definition.empty())
        XML_IO::SetAttribute(feature, XML_DTD.sDefinition, definition);
}

// A failure while the point is placed ends the read, reported and recorded in the message's context;
// what was changed before it stays. The layers and the stored connector end are best effort. The
// answer is False even after a complete read: no caller uses it.
bool HXConnectorFeatureProxy::ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) {
    // A connect point holds no parts: what the server nests under it is named, not read.
    WarnPartsNotApplied(element, *context);
    const bool placed = TrapWith(
        false,
        [&] { return Place(element.Node, context); },
        [&](const AutomationError& error) {
            ReportTrappedError(error, "HXConnectorFeature_ReadState");
            context->RecordError(error.Description(), error.Number(), XmlText(element.Node), error.Source(),
                                 QualifiedName("IHXObject_ReadState"));
        });
    if (!placed) return false;
    ReadConnectorEnd(element.Node);
    return false;
}

bool HXConnectorFeatureProxy::Place(pugi::xml_node node, const std::shared_ptr<HXContext>& context) {
    const std::string serverId = XML_IO::getAttributeAsString(node, XML_DTD.sServerId);
    ChangeServerId(serverId, *context);
    ReadRepresentedObjFlags(node);
    const auto refuse = [&](const std::string& why) {
        throw AutomationError(AutomationErrors::LibraryError, ClassName(), "Updating Connect point(ServerId = " + serverId + ") - " + why);
    };
    AttachData record;
    MHXAttachData::NewAttachData(record);
    if (!MHXAttachData::ReadAttach(node, record)) {
        // A point its symbol holds moves with the symbol: there is nothing to place, and it is
        // written without a record for that reason.
        if (HeldBySymbol(RUZobject())) return true;
        refuse("No attach data for the connect point ");
    }
    const Variant sentIndex = record.PrimitiveIndex;
    const bool completed = MHXAttachData::CompleteAttachData(context, record, true);
    if (RefusesToHangOnItself(record)) return false;
    if (!record.Owner) refuse("no parent object to attach the connect point to");
    // A label glued before its target is known would be glued to nothing.
    if (!completed) refuse("no target to attach the connect point to");

    const auto target = record.TargetPrimitive;
    double rotation = 0, ignoredShiftX = 0, ignoredShiftY = 0, ignoredScale = 0;
    bool reflected = false;
    if (record.Transform)
        SymbolUtilities::PropertiesFromTransform(record.Transform, ignoredShiftX, ignoredShiftY, rotation, ignoredScale,
                                                 reflected, RuzRequire(context->RUZApplication()).GeometryServices());
    const auto point = RUZobject();
    // A holder that cannot be read is not taken for none: a second label would leave the first one
    // glued, empty, to what the point was on.
    auto label = SymbolUtilities::HoldingSmartLabel(point);
    if (!label) {
        label = RuzAs<IRuzSmartLabel>(RuzRequire(context->Sheet()).AddObjectByClassId(ruzSmartLabelClassId));
        const double x = record.X.ToDouble(), y = record.Y.ToDouble();
        XML_IO::InitialiseGlue(label, target, record.X, record.Y, StoredKinds::kGlueToPrimitive,
                               StoredKinds::kAttachAtPoint, x, y, rotation, reflected);
        label->AddDrawingObject(point);
        FollowInDocumentMap(*context);
    } else {
        XML_IO::ModifyGlue(label, target, record.X, record.Y, record.X.ToDouble(), record.Y.ToDouble(), rotation, reflected);
    }
    FixupConnectPointPosition(point, label);
    // A served point is drawn with the item it is a part of, on its layer: the pending layer is
    // for what the user drew until the server answers.
    IgnoringFailure([&] {
        const std::string layer = record.Owner->Layer();
        label->SetLayer(layer);
        point->SetLayer(layer);
    });
    if (target) IgnoringFailure([&] { SymbolAndConnectorUtilities::CopyConnectAngles(target, point); });
    // The definition's position among the symbol's objects goes back to the server when it moved.
    if (IndexChanged(sentIndex, record.PrimitiveIndex)) context->ObjectModified(point);
    MHXAttachData::ClearAttachData(record);
    return true;
}

bool HXConnectorFeatureProxy::HeldBySymbol(const std::shared_ptr<IRuzObject>& point) {
    const auto parent = point ? point->Parent() : nullptr;
    return parent && parent->Type() == ruzSymbol2d;
}

// A message without an index counts as -1; a completed index that is not known never differs.
bool HXConnectorFeatureProxy::IndexChanged(const Variant& sent, const Variant& completed) {
    if (completed.IsNull() || completed.IsEmpty()) return false;
    const int32_t old = sent.IsNull() || sent.IsEmpty() ? -1 : sent.ToInt32();
    return completed.ToInt32() != old;
}

// The connector end the server keeps for the point; a reference that is no whole number keeps the
// stored one.
void HXConnectorFeatureProxy::ReadConnectorEnd(pugi::xml_node node) {
    const pugi::xml_node feature = node.child(XML_DTD.sSubClass).child(XML_DTD.sConnectorFeature);
    if (!feature) return;
    IgnoringFailure([&] { SetDefinitionName(XML_IO::getAttributeAsString(feature, XML_DTD.sDefinition)); });
    // A point no pipe ends on has no reference to read.
    if (const auto reference = Variant(XML_IO::getAttributeAsString(feature, XML_DTD.sConnectorReference)).AsInt32())
        IgnoringFailure([&] { SetConnectorReference(*reference); });
    IgnoringFailure([&] { SetConnectorSide(XML_IO::getAttributeAsString(feature, XML_DTD.sSide)); });
}
