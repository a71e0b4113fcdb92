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
    EndEdit();
    pugi::xml_document request;
    const pugi::xml_node sent = CheckRequest(request, "Modify", "ServerReference", "annotation");
    const std::string owner = sent.child("AssemblyReference").attribute("ServerReference").value();
    const bool symbol = static_cast<bool>(sent.child("SubClass").child("Symbol"));
    out_ << "the annotation is sent hanging on " << (owner.empty() ? "nothing" : owner) << (symbol ? ", as a symbol" : "")
         << '\n';
    if (owner.empty() || !symbol) Fail("the moved annotation was not sent with where it hangs and what it is");
    DeliverAndIdle();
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

void HostRoad::MoveHungItem(const char* what, const std::string& reference) {
    const auto hung = reference.empty() ? nullptr : DrawnItem(reference);
    if (!hung) return;
    AttachData record;
    MHXAttachData::NewAttachData(record);
    // An item left loose (its owner never came) follows nothing: there is no owner to check it on.
    if (!MHXAttachData::GetAssemblyRef(hung, record)) return;
    out_ << "edit: move " << what << ' ' << reference << ", hung on " << record.ServerReference << '\n';
    Shift(hung, 2, 3);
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
}
