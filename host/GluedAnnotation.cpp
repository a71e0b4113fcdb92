/*
 * Hangs a note on a piece of equipment, takes the attach data from the drawn note, writes it to an
 * XML element and rebuilds it from there. Two records are filled separately, one from the drawing
 * and one from the XML plus the drawing context, so their agreement shows that the XML carries
 * enough. The label has to stay drawn until both are compared, because completing the second
 * record looks at the live drawing.
 */
#include "host/GluedAnnotation.h"

#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "annotations/MHXAttachData.h"
#include "core/EventHandlerSuspension.h"
#include "core/HXContext.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "xml/XmlDom.h"

namespace {

// Where the note stands beside what it annotates.
constexpr double kNoteOffsetX = -15;
constexpr double kNoteOffsetY = 10;

std::string Point(const Variant& x, const Variant& y) { return "(" + x.ToText() + ", " + y.ToText() + ")"; }

// The editor's glue: a label watching the definition at its position, hosting the note, with one
// leader from the note to the definition.
std::shared_ptr<IRuzSmartLabel> Glue(IRuzSheet& sheet, const std::shared_ptr<IRuzObject>& target, const std::string& notePath) {
    // This point on the target anchors the rest: for a definition at (50, 0) the note and the
    // label's origin go to (35, 10).
    double x = 0, y = 0;
    RuzAs<IRuzPrimitive>(target)->GetGeometry()->GetPointFromParameter(0, x, y);
    const auto note = sheet.AddSymbol(4, notePath, x + kNoteOffsetX, y + kNoteOffsetY);
    const auto label = RuzAs<IRuzSmartLabel>(sheet.AddObjectByClassId(ruzSmartLabelClassId));
    label->SetOrigin(x + kNoteOffsetX, y + kNoteOffsetY);
    label->AddTarget(target);
    // The attach point is the target's own point, without the note's offset.
    label->SetAttachPoint(2, Variant(x), Variant(y));
    label->AddDrawingObject(note);
    const auto leader = RuzRequire(target->Application()).GeometryServices()->CreateLineStringGeometry2d();
    // Two vertices as x, y pairs, note end first: 35, 10, 50, 0 in the example above.
    leader->SetVertices(2, VariantArray<double>{0, {x + kNoteOffsetX, y + kNoteOffsetY, x, y}});
    label->AddLeader(sheet.AddLineStringByGeometry(leader));
    return label;
}

}  // namespace

std::string GlueAndCarryRecord(const std::shared_ptr<CHXDwgApp>& application, const std::shared_ptr<IRuzObject>& equipment,
                               const std::string& definition, const std::string& notePath, bool& kept) {
    // The note is the road's probe, not an edit for the server: it is glued and taken away again
    // unseen by the change queue.
    EventHandlerSuspension unseen(*application->EventManager());
    const auto sheet = RuzAs<IRuzSheet>(ProxyUtilities::FindParentOfType(equipment, ruzSheet));
    // Equipment whose symbol could not be read, or another symbol, may lack the definition.
    const auto target = TryOr(std::shared_ptr<IRuzObject>(),
                              [&] { return RuzAs<IRuzContainer>(equipment)->DrawingObjects()->Item(definition); });
    // Nothing has been drawn yet, so this way out has nothing to remove.
    if (!target) {
        kept = false;
        const auto item = QueryInterface<IHXAnnotationItem>(application->NewProxyFromObject(equipment));
        return "equipment " + (item ? item->ServerId() : ProxyUtilities::RUZPath(equipment)) +
               " has no connect-point definition " + definition + " to glue a note to";
    }
    const auto label = Glue(*sheet, target, notePath);
    // Declared after `unseen` and so destroyed before it: the deletion still runs while event
    // handling is suspended.
    ScopeGuard remove([&] { label->Delete(); });

    AttachData captured;
    MHXAttachData::NewAttachData(captured);
    // A failed capture does not return early; it only makes `kept` false, so the line is still
    // reported.
    const bool capturedOwner = MHXAttachData::GetAssemblyRef(label->DrawingObjects()->Item(1), captured);
    const XmlDocumentPtr xml = NewXmlDocument();
    pugi::xml_node element = xml->append_child("AnnotationElement");
    MHXAttachData::WriteAssemblyRefEx(element, captured);

    AttachData read;
    MHXAttachData::NewAttachData(read);
    const auto context = std::make_shared<HXContext>();
    context->SetIHXApplication(application);
    context->SetRUZApplication(equipment->Application());
    context->SetDocument(RuzAs<IRuzGraphic>(equipment)->Document());
    context->SetSheet(sheet);
    const bool completed = MHXAttachData::ReadAttach(element, read) && MHXAttachData::CompleteAttachData(context, read, false);
    // Owner and primitive are checked against the objects this call started from. The coordinates
    // are compared exactly, without a tolerance, so a rounded number in the XML counts as a
    // change.
    kept = capturedOwner && completed && read.Owner == equipment && read.TargetPrimitive == target &&
           read.X.ToDouble() == captured.X.ToDouble() && read.Y.ToDouble() == captured.Y.ToDouble() &&
           read.Leaders.Count() == 1;
    return "annotation glued to " + captured.ServerReference + " at " + read.PartName.ToText() + " " +
           Point(read.X, read.Y) + ": its record came back " + (kept ? "whole" : "changed") + ", with " +
           std::to_string(read.Leaders.Count()) + " leader";
}
