// The road's scene of a note hung on equipment: the user sees where each annotation the server
// hung on an item hangs, and moves one, which is sent with where it hangs and what it is.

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
