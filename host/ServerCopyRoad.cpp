// The road's last scenes: the user deletes the pump, which leaves nothing on the server naming it or
// its connect points, and the drawing, closed and opened again, is checked item by item against the
// server's copy: every item drawn, a note where the server has it, each hung item on the owner the
// server names, each pipe's ends on the connect points the server names, each connect point naming
// the pipe drawn ending on it, and no reference in the server's copy to an item it does not have.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "annotations/MHXAttachData.h"
#include "core/ProxyUtilities.h"
#include "host/HostRoadSteps.h"
#include "host/ServedDrawing.h"

namespace {

// The references an element names, other than its own: what it hangs on, where a pipe ends.
std::vector<std::string> NamedReferences(pugi::xml_node element) {
    std::vector<std::string> named;
    for (const pugi::xpath_node found : element.select_nodes(".//AssemblyReference | .//ConnectorPointRef"))
        if (const char* reference = found.node().attribute("ServerReference").value(); *reference) named.emplace_back(reference);
    return named;
}

}  // namespace

void HostRoad::DeleteEquipment(const std::shared_ptr<IRuzObject>& symbol) {
    const std::string reference = ServerIdOf(symbol);
    out_ << "edit: delete equipment " << reference << '\n';
    symbol->Delete();
    EndEdit();
    pugi::xml_document request;
    const pugi::xml_node transaction = LastTransaction(request);
    std::set<std::string> deleted, changed;
    for (const pugi::xml_node operation : transaction.children())
        for (const pugi::xml_node element : operation.children())
            (std::string_view(operation.name()) == "Delete" ? deleted : changed).insert(element.attribute("ServerReference").value());
    bool naming = false;
    for (const pugi::xml_node operation : transaction.children())
        for (const pugi::xml_node element : operation.children())
            for (const std::string& named : NamedReferences(element)) naming = naming || deleted.contains(named);
    const auto list = [](const std::set<std::string>& references) {
        std::string text;
        for (const std::string& each : references) text += (text.empty() ? "" : " ") + each;
        return text.empty() ? std::string("nothing") : text;
    };
    out_ << "the request deletes " << list(deleted) << " and changes " << list(changed)
         << (naming ? ", some still naming what it deletes" : ", none naming what it deletes") << '\n';
    if (!deleted.contains(reference) || naming) Fail("the deletion of " + reference + " left items naming it");
    DeliverAndIdle();
}

std::set<std::string> HostRoad::DanglingReferences() {
    std::set<std::string> served;
    std::vector<std::pair<std::string, std::string>> named;  // an item, a reference it names
    drawing_.ForEachItem([&](pugi::xml_node item) {
        const std::string reference = item.attribute("ServerReference").value();
        served.insert(reference);
        for (std::string& each : NamedReferences(item)) named.emplace_back(reference, std::move(each));
    });
    std::set<std::string> dangling;
    for (const auto& [item, each] : named)
        if (!served.contains(each)) dangling.insert(item + " names " + each);
    return dangling;
}

std::vector<std::string> HostRoad::ServedHungOn(const std::string& owner, const char* kind) {
    std::vector<std::string> hung;
    drawing_.ForEachItem([&](pugi::xml_node item) {
        if (owner == item.child("AssemblyReference").attribute("ServerReference").value() &&
            (!kind || item.child("SubClass").child(kind)))
            hung.emplace_back(item.attribute("ServerReference").value());
    });
    return hung;
}

// A drawing may be served naming items it never had (the library keeps such a relation as it came):
// only what the edits left dangling counts.
void HostRoad::CheckServerCopy() {
    std::set<std::string> served;
    size_t twice = 0;
    drawing_.ForEachItem([&](pugi::xml_node item) {
        if (served.insert(item.attribute("ServerReference").value()).second) return;
        ++twice;
        Fail(std::string("the server's copy holds ") + item.attribute("ServerReference").value() + " twice");
    });
    size_t dangling = 0;
    for (const std::string& reference : DanglingReferences())
        if (!danglingAtOpen_.contains(reference)) {
            ++dangling;
            Fail("the server's " + reference + ", which it does not have");
        }
    out_ << "the server's copy: " << served.size() << " items and parts, " << twice << " held twice, " << dangling
         << " naming an item it no longer has\n";
}

std::shared_ptr<IRuzDocument> HostRoad::Reload(const std::shared_ptr<IRuzDocument>& document) {
    out_ << "the user closes the drawing and opens it again\n";
    document->Close(false);
    DeliverAndIdle();
    return OpenDrawing();
}

void HostRoad::CheckAgainstServer(const std::shared_ptr<IRuzDocument>& document) {
    CheckMatchesServer(document);
    size_t items = 0, drawn = 0, hanging = 0, ends = 0, places = 0, points = 0;
    // The pipe drawn ending on each connect point, and on which side.
    std::map<std::string, std::pair<std::string, std::string>> pipeOfPoint;
    for (const auto& pipe : Connectors(*document->ActiveSheet()))
        for (int32_t end : {0, 1}) {
            std::shared_ptr<IRuzObject> point, carrier;
            int32_t number = 0;
            RuzAs<IRuzConnector>(pipe)->GetEnd(end, point, number, carrier);
            if (point) pipeOfPoint[ServerIdOf(point)] = {ServerIdOf(pipe), end == 0 ? "Start" : "End"};
        }
    drawing_.ForEachItem([&](pugi::xml_node item) {
        ++items;
        const std::string reference = item.attribute("ServerReference").value();
        const auto object = DrawnItem(reference);
        if (!object) return Fail("the server's " + reference + " is not drawn");
        ++drawn;
        const pugi::xml_node assembly = item.child("AssemblyReference");
        AttachData record;
        MHXAttachData::NewAttachData(record);
        MHXAttachData::GetAssemblyRef(object, record);
        const std::string owner = assembly.attribute("ServerReference").value();
        // An owner the server never had is drawn loose, the relation kept as it came.
        const bool loose = danglingAtOpen_.contains(reference + " names " + owner) && record.ServerReference.empty();
        if (record.ServerReference == owner || loose) ++hanging;
        else Fail(reference + " hangs on " + record.ServerReference + ", the server's on " + owner);
        if (const pugi::xml_node connector = item.child("SubClass").child("Connector")) {
            bool same = true;
            for (int32_t end : {0, 1}) {
                std::shared_ptr<IRuzObject> point, carrier;
                int32_t number = 0;
                RuzAs<IRuzConnector>(object)->GetEnd(end, point, number, carrier);
                const std::string servedEnd = connector.child(end == 0 ? "ConnectorStart" : "ConnectorEnd")
                                                  .child("ConnectorPointRef").attribute("ServerReference").value();
                same = same && (point ? ServerIdOf(point) : std::string()) == servedEnd;
            }
            ends += same ? 1 : 0;
            if (!same) Fail("pipe " + reference + " does not end where the server's does");
        }
        if (const pugi::xml_node feature = item.child("SubClass").child("ConnectorFeature")) {
            const auto drawnPipe = pipeOfPoint.find(reference);
            const std::pair<std::string, std::string> served{feature.attribute("ConnectorReference").value(),
                                                             feature.attribute("Side").value()};
            const bool same = drawnPipe == pipeOfPoint.end() ? served.first.empty() : drawnPipe->second == served;
            points += same ? 1 : 0;
            if (!same)
                Fail("connect point " + reference + " names pipe " + served.first + " " + served.second + ", the drawing's is " +
                     (drawnPipe == pipeOfPoint.end() ? "none" : drawnPipe->second.first + " " + drawnPipe->second.second));
        }
        const pugi::xml_node shift = item.child("Primitive").child("SymbolInstance").child("Transform");
        if (shift && (item.child("SubClass").child("Symbol") || item.child("SubClass").child("Arrow"))) {
            double x = 0, y = 0;
            RuzAs<IRuzSymbol>(object)->GetOrigin(x, y);
            const bool same = std::abs(x - shift.attribute("ShiftX").as_double()) <= 1e-9 &&
                              std::abs(y - shift.attribute("ShiftY").as_double()) <= 1e-9;
            places += same ? 1 : 0;
            if (!same) Fail(reference + " stands elsewhere than the server's");
        }
    });
    out_ << "after the re-load, of the server's " << items << " items and parts: " << drawn << " drawn, " << hanging
         << " hanging where the server's do, " << ends << " pipes ending where the server's do, " << points
         << " connect points naming the pipe that ends on them, " << places << " notes and arrows where the server has them\n";
}
