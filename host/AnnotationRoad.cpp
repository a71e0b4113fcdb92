// The road's scene of a note hung on equipment: the user sees where each annotation the server
// hung on an item hangs, and moves one, which is sent with where it hangs and what it is. An item
// moved after its owner moved is sent on the owner where the owner now lies.

#include <cmath>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "annotations/MHXAttachData.h"
#include "core/SymbolUtilities.h"
#include "host/HostRoadSteps.h"

std::vector<std::string> HostRoad::CheckAnnotations(const std::shared_ptr<IRuzDocument>& document) {
    std::vector<std::shared_ptr<IRuzObject>> hung;
    for (const auto& symbol : Drawn(*document->ActiveSheet(), ruzSymbol2d)) {
        const auto item = ItemOf(symbol);
        const auto label = SymbolUtilities::ParentSmartLabel(symbol);
        if (!item || item->ProxyType() != ProxyTypes::AnnotationItem || !label) continue;
        AttachData record;
        MHXAttachData::NewAttachData(record);
        MHXAttachData::GetAssemblyRef(symbol, record);
        out_ << "annotation " << item->ServerId() << " hangs on " << record.ServerReference << " at "
             << (record.PartName.IsNull() ? "(no definition)" : record.PartName.ToText()) << " in a smart label, leaders: "
             << label->LeaderCount() << '\n';
        hung.push_back(symbol);
    }
    return References(hung);
}

void HostRoad::MoveAnnotation(const std::shared_ptr<IRuzObject>& annotation) {
    out_ << "edit: move annotation " << ServerIdOf(annotation) << '\n';
    Shift(annotation, 0, 5);
    double x = 0, y = 0;
    RuzAs<IRuzSymbol>(annotation)->GetOrigin(x, y);
    EndEdit();
    pugi::xml_document request;
    const pugi::xml_node sent = CheckRequest(request, "Modify", "ServerReference", "annotation");
    const std::string owner = sent.child("AssemblyReference").attribute("ServerReference").value();
    const bool symbol = static_cast<bool>(sent.child("SubClass").child("Symbol"));
    out_ << "the annotation is sent hanging on " << (owner.empty() ? "nothing" : owner) << (symbol ? ", as a symbol" : "")
         << '\n';
    if (owner.empty() || !symbol) Fail("the moved annotation was not sent with where it hangs and what it is");
    DeliverAndIdle();
    CheckServedPlace(ServerIdOf(annotation), x, y);
}

// A note is read in drawing coordinates, hung or not: the server's copy, and the drawing after the
// reply, must hold it where the user put it.
void HostRoad::CheckServedPlace(const std::string& reference, double x, double y) {
    const auto note = DrawnItem(reference);
    const auto served = drawing_.Item(reference);
    if (!note || !served) return Fail("note " + reference + " is not both drawn and served");
    double drawnX = 0, drawnY = 0;
    RuzAs<IRuzSymbol>(note)->GetOrigin(drawnX, drawnY);
    pugi::xml_document item;
    item.load_string(served->c_str());
    const pugi::xml_node shift = item.document_element().child("Primitive").child("SymbolInstance").child("Transform");
    const double servedX = shift.attribute("ShiftX").as_double(), servedY = shift.attribute("ShiftY").as_double();
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9; };
    const bool kept = near(servedX, x) && near(servedY, y) && near(drawnX, x) && near(drawnY, y);
    out_ << "note " << reference << " moved to " << PointText(x, y) << ", the server has it at "
         << PointText(servedX, servedY) << ", the drawing at " << PointText(drawnX, drawnY) << '\n';
    if (!kept) Fail("note " + reference + " is not kept where the user put it");
}

std::string HostRoad::HungOn(const std::vector<std::string>& references, const std::string& owner) {
    if (owner.empty()) return "";
    for (const std::string& reference : references) {
        const auto hung = DrawnItem(reference);
        if (!hung) continue;
        AttachData record;
        MHXAttachData::NewAttachData(record);
        MHXAttachData::GetAssemblyRef(hung, record);
        if (record.ServerReference == owner) return reference;
    }
    return "";
}

void HostRoad::MoveHungItem(const char* what, const std::string& reference, bool mustHang) {
    const auto hung = reference.empty() ? nullptr : DrawnItem(reference);
    if (!hung) return;
    AttachData record;
    MHXAttachData::NewAttachData(record);
    // An item left loose (its owner never came) follows nothing: there is no owner to check it on.
    if (!MHXAttachData::GetAssemblyRef(hung, record)) {
        if (mustHang) Fail("the " + std::string(what) + " " + reference + " hangs on nothing");
        return;
    }
    out_ << "edit: move " << what << ' ' << reference << ", hung on " << record.ServerReference << '\n';
    Shift(hung, 2, 3);
    double movedX = 0, movedY = 0;
    const bool symbol = hung->Type() == ruzSymbol2d;
    if (symbol) RuzAs<IRuzSymbol>(hung)->GetOrigin(movedX, movedY);
    EndEdit();
    pugi::xml_document request;
    const pugi::xml_node sent = CheckRequest(request, "Modify", "ServerReference", what);
    const std::string owner = sent.child("AssemblyReference").attribute("ServerReference").value();
    const pugi::xml_node attach = sent.child("AssemblyReference").child("Attach");
    const double x = attach.attribute("x").as_double(), y = attach.attribute("y").as_double();
    // The point's distance from the primitive it is glued to, which the owner's move took along.
    double nearest = 0, off = INFINITY;
    if (record.TargetPrimitive && record.TargetPrimitive->Type() != ruzSymbol2d)
        off = RuzAs<IRuzPrimitive>(record.TargetPrimitive)->GetGeometry()->MinDistanceFromPoint(x, y, nearest);
    const bool onOwner = !owner.empty() && owner == record.ServerReference && off <= 0.001;
    out_ << "the " << what << " is sent hanging on " << (owner.empty() ? "nothing" : owner) << " at " << PointText(x, y)
         << (onOwner ? ", which lies on it" : ", off it") << '\n';
    if (!onOwner) Fail("the " + std::string(what) + " " + reference + " was not sent hanging on its owner");
    DeliverAndIdle();
    if (symbol) CheckServedPlace(reference, movedX, movedY);
}
