#include "annotations/HXAnnotationItem.h"

#include <cmath>
#include <numbers>

#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "annotations/MHXAttachData.h"
#include "connectors/CArrow.h"
#include "connectors/CConnector.h"
#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "core/StoredKinds.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"
#include "foundation/trace/TraceLog.h"
#include "xml/XML_IO.h"
#include "xml/XmlGlue.h"
#include "xml/XmlPrimitiveModifier.h"
#include "xml/XmlPrimitiveWriters.h"
#include "xml/XmlProxyState.h"
#include "xml/XmlReaders.h"

namespace {

constexpr const char* kOrientation = "Orientation";
// The orientations as the server spells them.
constexpr const char* kPositive = "Positive";
constexpr const char* kNegative = "Negative";

}  // namespace

bool HXAnnotationItem::MarkUp() {
    const Variant flag = Read("MarkUp");
    const bool markUp = !flag.IsEmpty() && flag.ToBoolean();
    TraceLog::Instance().Trace(std::string("The val of get is ") + XML_IO::BooleanToXML(markUp));
    return markUp;
}

void HXAnnotationItem::SetMarkUp(bool markUp) {
    OperationScope scope(*this);
    if (!ItemSet()) return;
    TraceLog::Instance().Trace(std::string("The val of LET is ") + XML_IO::BooleanToXML(markUp));
    Write("MarkUp", Variant(markUp));
}

bool HXAnnotationItem::AnnotationItemReadState(const Variant&, const Variant&) {
    UserInterfacePort().MsgBox("In IHXAnnotationItem_ReadState", MessageBox::OkOnly, "");
    return false;
}

bool HXAnnotationItem::AnnotationItemWriteState(Variant& persistState, bool recurse) {
    UserInterfacePort().MsgBox("In IHXAnnotationItem_WriteState for HXAnnotationItem", MessageBox::OkOnly, "");
    return WriteState(persistState, recurse);
}

bool HXAnnotationItem::ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) {
    const pugi::xml_node node = element.Node;
    ChangeServerId(XML_IO::getAttributeAsString(node, XML_DTD.sServerId), *context);
    AttachData record;
    MHXAttachData::NewAttachData(record);
    const bool hangs = MHXAttachData::ReadAttach(node, record);
    const bool refused = hangs && MHXAttachData::CompleteAttachData(context, record, false) && RefusesToHangOnItself(record);
    // An item whose owner is not drawn (yet) stays where it was drawn: an arrow too, named.
    const bool loose = hangs && !refused && WaitsForOwner(record, element, *context);
    if (context->State() == ContextState::Modify) XML_IO::ModifyGeometry(context, RUZobject(), node);
    if (ProxyType() == ProxyTypes::Arrow) ReadArrow(node);
    const auto owner = record.Owner;
    // A loose arrow read again (its pipe came after it) is placed for the first time, as a new one.
    const bool placing = context->State() == ContextState::Construct ||
                         TryOr(false, [&] { return !SymbolUtilities::ParentSmartLabel(RUZobject()); });
    const bool glued = owner && Glue(context, record);
    // An arrow that could not be laid on its drawn pipe would lie glued to nothing.
    if (KindOf(ProxyType()).LiesOnAPipe && owner && !glued && placing && IsConnector(owner))
        return WithdrawArrow(*context);
    // Kept once the item is placed: a read that fails here leaves an arrow on its pipe, not loose.
    KeepLooseOwner(node, loose, *context);
    ReadCategory(node);
    if (MarksUp(node)) SetMarkUp(true);
    TrapStep([this] { return ReadStateContext(); }, [&] { ReadParts(element, context); });
    return true;
}

// Gluing a loose symbol moves it into a new label.
bool HXAnnotationItem::Glue(const std::shared_ptr<HXContext>& context, AttachData& record) {
    const bool glued = KindOf(ProxyType()).LiesOnAPipe ? ProcessAttachArrow(context, record)
                                                        : MHXAttachData::ProcessAttach(*this, context, record);
    MHXAttachData::ClearAttachData(record);
    if (glued) FollowInDocumentMap(*context);
    return glued;
}

bool HXAnnotationItem::IsConnector(const std::shared_ptr<IRuzObject>& owner) {
    return TryOr(false, [&] { return ProxyUtilities::TypeOf(owner) == ruzConnector2d; });
}

std::string HXAnnotationItem::OwnerNotDrawnWarning(const std::string& pipe) {
    if (!KindOf(ProxyType()).LiesOnAPipe) return HXItemProxy::OwnerNotDrawnWarning(pipe);
    const std::string arrow = TryOr(std::string(), [&] { return ServerId(); });
    return XML_IO::ErrorContext("ProcessAttachArrow", "the arrow " + arrow + " lies on no pipe: " + pipe + " is not drawn");
}

// A new arrow that could not be laid on its pipe would lie glued to nothing: it goes again, with its
// entry in the map. Why it could not be placed was reported on the way.
bool HXAnnotationItem::WithdrawArrow(HXContext& context) {
    const auto symbol = RUZobject();
    const auto label = TryOr(std::shared_ptr<IRuzSmartLabel>(), [&] { return SymbolUtilities::ParentSmartLabel(symbol); });
    const std::string serverId = TryOr(std::string(), [&] { return ServerId(); });
    IgnoringFailure([&] { RuzRequire(symbol).Delete(); });
    if (label) IgnoringFailure([&] { label->Delete(); });
    if (!serverId.empty()) context.RemoveItemFromDocumentMap(serverId);
    return false;
}

// An arrow lies on its connector's line, turned along it, in a label that follows the line: placing
// it on anything else would move it to wherever a failed projection left the point.
bool HXAnnotationItem::ProcessAttachArrow(const std::shared_ptr<HXContext>& context, AttachData& record) {
    return Trap("ProcessAttachArrow", false, [&] {
        if (!MHXAttachData::CompleteAttachData(context, record, false))
            throw AutomationError(AutomationErrors::LibraryError, ClassName(),
                                  "Insufficient attach information available to complete the attach operation");
        const auto application = context->IHXApplication();
        CConnector line;
        if (!line.Initialise(application, record.Owner))
            throw AutomationError(AutomationErrors::LibraryError, ClassName(),
                                  "The arrow " + ProxyUtilities::RUZPath(RUZobject()) + " is not attached to a connector");
        CArrow arrow;
        arrow.Initialise(application, RUZobject());
        double x = 0, y = 0, parameter = 0, angle = 0;
        arrow.ComputeAllignment(line, record.X.ToDouble(), record.Y.ToDouble(), x, y, parameter, angle);
        const double lineAngle = line.AngleAtParametricPoint(parameter);
        if (!GlueArrow(context, record, x, y, lineAngle)) return false;
        const auto symbol = RuzAs<IRuzSymbol>(RUZobject());
        symbol->SetOrigin(x, y);
        symbol->SetAngle(angle);
        return true;
    });
}

bool HXAnnotationItem::GlueArrow(const std::shared_ptr<HXContext>& context, AttachData& record, double x, double y,
                                 double lineAngle) {
    const auto target = SymbolUtilities::GlueTarget(record.TargetPrimitive);
    if (const auto label = SymbolUtilities::ParentSmartLabel(RUZobject()))
        return XML_IO::ModifyGlue(label, target, x, y, x, y, lineAngle, false);
    const auto label = RuzAs<IRuzSmartLabel>(RuzRequire(context->Sheet()).AddObjectByClassId(ruzSmartLabelClassId));
    // A label the arrow never got into would stay behind, glued to the line with nothing in it.
    ScopeGuard discard([&] { IgnoringFailure([&] { RuzRequire(label).Delete(); }); });
    if (!XML_IO::InitialiseGlue(label, target, x, y, StoredKinds::kGlueToLineString, StoredKinds::kAttachAtPoint, x, y,
                                lineAngle, false))
        return false;
    label->AddDrawingObject(RuzAs<IRuzSymbol>(RUZobject()));
    discard.Dismiss();
    if (record.Leaders.HasLeaders) MHXAttachData::AddDefaultLeader(label);
    return true;
}

void HXAnnotationItem::ReportArrowProblem(const char* what, const std::string& context) const {
    ReportTrappedError(AutomationError(AutomationErrors::LibraryError, ClassName(), what), context);
}

// A missing part of an arrow's element is reported; the rest of the element is still applied.
void HXAnnotationItem::ReadArrow(pugi::xml_node element) {
    const pugi::xml_node subClass = element.child(XML_DTD.sSubClass);
    if (!subClass) return ReportArrowProblem("Missing sub class node", ReadStateContext());
    const pugi::xml_node arrow = subClass.child(XML_DTD.sArrow);
    if (!arrow) return ReportArrowProblem("Missing arrow sub class node", ReadStateContext());
    ReadArrowSubClass(arrow);
}

// The words are compared whole, letter case aside: " Negative" is no orientation.
void HXAnnotationItem::ReadArrowSubClass(pugi::xml_node arrow) {
    TrapStep("ReadArrowSubClass", [&] {
        int32_t orientation = ArrowOrientation::Positive;
        const pugi::xml_attribute value = arrow.attribute(XML_DTD.sOrientation);
        if (!value)
            ReportArrowProblem("orientation value not set in XML", "ReadArrowSubClass");
        else if (EqualsIgnoringCase(value.value(), kPositive))
            orientation = ArrowOrientation::Positive;
        else if (EqualsIgnoringCase(value.value(), kNegative))
            orientation = ArrowOrientation::Negative;
        else
            ReportArrowProblem("Invalid orientation value in XML", "ReadArrowSubClass");
        SetOrientation(orientation);
    });
}

std::shared_ptr<IRuzAttributeSet> HXAnnotationItem::ArrowSet() {
    const auto set = Trap("AnnotationItem::GetArrowAttributeSet", std::shared_ptr<IRuzAttributeSet>(), [&] { return KindSet(); });
    if (!set)
        throw AutomationError(AutomationErrors::LibraryError, ClassName(),
                              "No arrow attrribute set for object " + ProxyUtilities::RUZPath(RUZobject()));
    return set;
}

int32_t HXAnnotationItem::Orientation() {
    OperationScope scope(*this);
    return Trap("AnnotationItem::Property Get IHXArrow_Orientation", ArrowOrientation::Positive,
                [&] { return HXCnst::ReadValue(ArrowSet(), kOrientation).ToInt32(); });
}

void HXAnnotationItem::SetOrientation(int32_t orientation) {
    OperationScope scope(*this);
    TrapStep("AnnotationItem::Property Let IHXArrow_Orientation", [&] {
        const auto set = ArrowSet();
        if (orientation != ArrowOrientation::Positive && orientation != ArrowOrientation::Negative)
            throw AutomationError(AutomationErrors::LibraryError, ClassName(),
                                  "Attempt to set invalid orientation value for " + ProxyUtilities::RUZPath(RUZobject()));
        HXCnst::WriteValue(set, kOrientation, Variant(orientation));
    });
}

void HXAnnotationItem::WriteKindState(pugi::xml_node node) {
    if (MarkUp()) XML_IO::SetAttribute(node, XML_DTD.sMarkUp, XML_IO::BooleanToXML(true));
    Step("Initialise attach data");
    AttachData record;
    MHXAttachData::NewAttachData(record);
    const bool hung = MHXAttachData::GetAssemblyRef(RUZobject(), record);
    std::optional<ArrowPlace> arrowPlace;
    if (hung) {
        if (KindOf(ProxyType()).LiesOnAPipe) arrowPlace = AttachWhereTheArrowLies(record);
        Step("WriteAssemblyRefEx");
        MHXAttachData::WriteAssemblyRefEx(node, record);
    }
    WriteLooseOwner(node, hung);
    // A note or arrow is read in drawing coordinates, hung or not, so it is written so too: relative
    // to its owner it would come back that far off.
    Step("WritePrimitive");
    XML_IO::WritePrimitive(node, shared_from_this(), nullptr);
    if (arrowPlace) PlaceArrowAt(node, *arrowPlace);
    Step("Write sub class");
    WriteSubClass(node);
}

namespace {
constexpr double kSameAngle = 1e-9;  // radians
}  // namespace

// The user drags an arrow along its pipe, not its label: the label's attach point stays where the
// arrow was, and the reply, placing the arrow by it, would put it back. The arrow is attached where
// the reply will draw it, on its pipe by the point it was dropped at, turned along it.
std::optional<HXAnnotationItem::ArrowPlace> HXAnnotationItem::AttachWhereTheArrowLies(AttachData& record) {
    return Trap("AttachWhereTheArrowLies", std::optional<ArrowPlace>(), [&] {
        CConnector line;
        CArrow arrow;
        if (!line.Initialise(GetApplication(), record.Owner) || !arrow.Initialise(GetApplication(), RUZobject()))
            return std::optional<ArrowPlace>();
        double x = 0, y = 0, parameter = 0;
        ArrowPlace place;
        RuzAs<IRuzSymbol>(RUZobject())->GetOrigin(x, y);
        arrow.ComputeAllignment(line, x, y, place.X, place.Y, parameter, place.Angle);
        record.X = place.X;
        record.Y = place.Y;
        record.Parameter = parameter;
        return std::optional<ArrowPlace>(place);
    });
}

// Its place says what its attach point says: a drop off the pipe is no place the arrow keeps.
void HXAnnotationItem::PlaceArrowAt(pugi::xml_node element, const ArrowPlace& place) {
    const pugi::xml_node transform =
        element.child(XML_DTD.sPrimitive).child(XML_DTD.sSymbolInstance).child(XML_DTD.sTransform);
    if (!transform) return;
    // An angle a whole turn from the drawn one is the same angle: the drawn one is kept as written.
    const double drawn = transform.attribute(XML_DTD.sRotationAngle).as_double();
    if (std::abs(std::remainder(place.Angle - drawn, 2 * std::numbers::pi)) > kSameAngle)
        XML_IO::SetAttribute(transform, XML_DTD.sRotationAngle, XML_IO::XMLWriteDbl(place.Angle));
    XML_IO::SetAttribute(transform, XML_DTD.sShiftX, XML_IO::XMLWriteDbl(place.X));
    XML_IO::SetAttribute(transform, XML_DTD.sShiftY, XML_IO::XMLWriteDbl(place.Y));
}

void HXAnnotationItem::WriteSubClass(pugi::xml_node element) {
    const int32_t type = ProxyType();
    if (type != ProxyTypes::AnnotationItem && type != ProxyTypes::HoldCloud && type != ProxyTypes::Arrow) return;
    pugi::xml_node subClass = XML_IO::AddElement(element, XML_DTD.sSubClass);
    if (type == ProxyTypes::Arrow)
        WriteArrowSubClass(subClass);
    else if (type == ProxyTypes::HoldCloud)
        XML_IO::AddElement(subClass, XML_DTD.sHoldCloud);
    else if (RUZobject()->Type() == ruzSymbol2d)
        XML_IO::AddElement(subClass, XML_DTD.sSymbol);
}

void HXAnnotationItem::WriteArrowSubClass(pugi::xml_node subClass) {
    TrapStep("WriteArrowSubClass", [&] {
        pugi::xml_node arrow = XML_IO::AddElement(subClass, XML_DTD.sArrow);
        XML_IO::SetAttribute(arrow, XML_DTD.sOrientation,
                             Orientation() == ArrowOrientation::Negative ? kNegative : kPositive);
    });
}
