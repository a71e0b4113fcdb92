// The host's scripted road: after the open, the steps a script gives (ScriptStep.h), each played as
// the road's own scenes play it, then the drawing closed, opened again and compared with the
// server's copy item by item. A line that cannot be played (a step no script has, an item not
// drawn, a file that cannot be read) ends the script; a difference fails the run.

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/engine/IRuzTextBox.h"
#include "UserServiceInclude/library/IHXConnectorFeature.h"
#include "annotations/AttachData.h"
#include "annotations/MHXAttachData.h"
#include "annotations/MHXFields.h"
#include "connectors/GappingRoutines.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "host/EquipmentContract.h"
#include "host/HostFiles.h"
#include "host/HostRoadSteps.h"

namespace {

using Kind = ScriptStep::Kind;

// An absolute tolerance, used for attach points as well as for the starts and finishes of gaps.
constexpr double kSamePlace = 1e-6;

bool Near(double a, double b) { return std::abs(a - b) <= kSamePlace; }

// How a script names an item's kind, by its proxy type and what the engine draws it as.
std::string KindName(int32_t proxyType, int32_t engineKind) {
    // Equipment is asked for first because a symbol that gets past this test and the switch is
    // called a note.
    if (IsEquipmentKind(proxyType)) return "equipment";
    switch (proxyType) {
    case ProxyTypes::Connector: return "pipe";
    case ProxyTypes::Arrow: return "arrow";
    case ProxyTypes::Label: return "label";
    case ProxyTypes::ConnectorFeature: return "connect point";
    }
    return engineKind == ruzSymbol2d ? "note" : engineKind == ruzLine2d ? "line" : "graphic";
}

// The result is flat, x and y in turn, so vertex i sits at 2i and 2i + 1; the statuses are
// dropped.
std::vector<double> VerticesOf(const std::shared_ptr<IRuzObject>& pipe) {
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    RuzAs<IRuzConnector>(pipe)->GetVertices(coordinates, statuses);
    return coordinates;
}

// Sums the straight pieces between neighbouring vertices: 0,0, 3,4, 3,10 gives 5 + 6 = 11. Fewer
// than two vertices give 0.
double LengthOf(const std::vector<double>& vertices) {
    double length = 0;
    for (size_t at = 2; at + 1 < vertices.size(); at += 2)
        length += std::hypot(vertices[at] - vertices[at - 2], vertices[at + 1] - vertices[at - 1]);
    return length;
}

// What a drawn label's fields show, by field id.
std::map<std::string, std::string> ShownFields(const std::shared_ptr<IRuzObject>& label) {
    // Value and units boxes share one map, as both are looked up by id in the server's label. A
    // box with neither id is left out, and if two boxes have the same id the later one wins.
    std::map<std::string, std::string> shown;
    MHXFields::ForEachTextBox(*RuzAs<IRuzSmartLabel>(label), [&](const std::shared_ptr<IRuzObject>& box) {
        std::string id;
        if (MHXFields::GetFieldId(box, id) || MHXFields::GetUnitsFieldId(box, id)) shown[id] = RuzAs<IRuzTextBox>(box)->Text();
    });
    return shown;
}

}  // namespace

void HostRoad::PlayScript() {
    // The drawing is listed afresh before each line, blank ones included, so a source that writes
    // its lines as it goes sees the effect of the step before. A refused line returns at once and
    // skips the closing comparison.
    while (const auto line = script_->Next(DrawnForScript())) {
        ScriptStep step;
        try {
            step = ScriptStep::Parse(line->Text);
        } catch (const std::invalid_argument& error) {
            RefuseLine(*line, error.what());
            return;
        }
        if (step.What == Kind::None) continue;
        out_ << "script line " << line->Number << ": " << line->Text << '\n';
        if (!PlayStep(step, *line)) return;
    }
    ReopenAndCompare();
}

// Steps that name no drawn item are finished in the first switch; the second handles those that
// need one. False means the line was refused and the reason already printed, which ends the
// script; a difference found by a comparison does not return false.
bool HostRoad::PlayStep(const ScriptStep& step, const ScriptLine& line) {
    switch (step.What) {
    case Kind::None: return true;
    // From here SettleEdit delivers nothing, so the edits that follow are made while earlier
    // replies still wait. A `deliver` or a reopening ends this.
    case Kind::Hold: holding_ = true; return true;
    case Kind::Deliver:
        holding_ = false;
        DeliverAndIdle(false, kAnyTransactionsBack);
        return true;
    case Kind::Refuse:
        // This only arms the server: the refusal falls on the next transaction, made by a later
        // step.
        server_.RefuseNextTransaction(kTransactionAborted, "Transaction aborted: refused as the script asks");
        return true;
    case Kind::Reopen: ReopenAndCompare(); return true;
    case Kind::Server: {
        std::string text;
        try {
            text = ReadHostFile(script_->FilePath(step.Reference));
        } catch (const std::runtime_error& error) {
            return RefuseLine(line, error.what());
        }
        out_ << "the server pushes " << step.Reference << '\n';
        server_.Push(text);
        // What the server changed may carry the library's own changes back (a pipe onto a new symbol).
        if (!holding_) DeliverAndIdle(false, kAnyTransactionsBack);
        return true;
    }
    default: break;
    }
    const auto object = StepObject(step, line);
    if (!object) return false;
    const bool pipe = object->Type() == ruzConnector2d;
    switch (step.What) {
    case Kind::Move: Shift(object, step.X, step.Y); break;
    case Kind::Drag: {
        AttachData record;
        MHXAttachData::NewAttachData(record);
        // A drag is played as a plain move, but only for an item with an assembly reference; the
        // record itself is not used further.
        if (!MHXAttachData::GetAssemblyRef(object, record)) return RefuseLine(line, step.Reference + " hangs on nothing");
        Shift(object, step.X, step.Y);
        break;
    }
    case Kind::Delete: object->Delete(); break;
    case Kind::Vertex: {
        if (!pipe) return RefuseLine(line, step.Reference + " is no pipe");
        std::vector<double> coordinates;
        std::vector<int32_t> statuses;
        RuzAs<IRuzConnector>(object)->GetVertices(coordinates, statuses);
        const size_t at = 2 * static_cast<size_t>(step.Vertex);
        if (at + 2 >= coordinates.size())
            return RefuseLine(line, "pipe " + step.Reference + " has no inner vertex " + std::to_string(step.Vertex));
        coordinates[at] += step.X;
        coordinates[at + 1] += step.Y;
        // The statuses go back as they were read, and their number serves as the vertex count, so
        // only the one point changes.
        RuzAs<IRuzConnector>(object)->SetVertices(static_cast<int32_t>(statuses.size()), coordinates, statuses);
        break;
    }
    case Kind::Split:
        if (!pipe) return RefuseLine(line, step.Reference + " is no pipe");
        SplitAt(object, step.X, step.Y);  // the split command records its own transaction
        SettleEdit();
        return true;
    case Kind::Flow:
        if (!pipe) return RefuseLine(line, step.Reference + " is no pipe");
        // When ChangeFlow returns false, nothing is delivered for this step.
        if (ChangeFlow(object, step.Flow)) SettleEdit();
        return true;
    default: break;
    }
    // Move, drag, delete and vertex come here to have their edit closed before it is delivered.
    // Split and flow have returned already and must not reach this.
    EndEdit();
    SettleEdit();
    return true;
}

// A null result has already been reported as a refused line, so the caller only has to stop.
std::shared_ptr<IRuzObject> HostRoad::StepObject(const ScriptStep& step, const ScriptLine& line) {
    const auto object = DrawnItem(step.Reference);
    if (!object) RefuseLine(line, step.Reference + " is not drawn");
    return object;
}

// Returns false every time, so that PlayStep can refuse a line and end the script in one return
// statement.
bool HostRoad::RefuseLine(const ScriptLine& line, const std::string& why) {
    out_ << "script " << script_->Name() << " line " << line.Number << ": " << why << '\n';
    scriptRefused_ = true;
    return false;
}

void HostRoad::SettleEdit() {
    // While replies are held the edit stays undelivered, and later steps work on a drawing that
    // has not yet heard from the server.
    if (!holding_) DeliverAndIdle();
}

std::vector<ScriptedItem> HostRoad::DrawnForScript() {
    std::vector<ScriptedItem> drawn;
    const auto document = OpenDocument();
    if (!document) return drawn;
    const auto sheet = document->ActiveSheet();
    for (const int32_t engineKind : {ruzLine2d, ruzSymbol2d, ruzConnector2d, ruzSmartLabel2d, ruzPoint2d})
        for (const auto& object : Drawn(*sheet, engineKind)) {
            const auto item = ItemOf(object);
            // An item without a server reference cannot be named by a script, and a smart label
            // that is no label item is not one of the drawing's items.
            if (!item || item->ServerId().empty() || (engineKind == ruzSmartLabel2d && !IsLabelItem(object))) continue;
            // A fresh record for each object keeps one item's owner from showing up on the next.
            AttachData record;
            MHXAttachData::NewAttachData(record);
            MHXAttachData::GetAssemblyRef(object, record);
            drawn.push_back({item->ServerId(), KindName(item->ProxyType(), engineKind), record.ServerReference,
                             engineKind == ruzConnector2d ? VerticesOf(object) : std::vector<double>()});
        }
    // Shorter references come first, so "L9" precedes "L10", which plain text order would turn
    // round. The order then does not depend on how the engine lists its objects, as long as
    // references are unique.
    std::stable_sort(drawn.begin(), drawn.end(), [](const ScriptedItem& left, const ScriptedItem& right) {
        return std::pair(left.Reference.size(), std::string_view(left.Reference)) <
               std::pair(right.Reference.size(), std::string_view(right.Reference));
    });
    return drawn;
}

// Looks at the drawing as the edits left it, before a reload replaces it. A document must be open:
// the result of OpenDocument is used without a test, and ReopenAndCompare makes sure of it first.
void HostRoad::CheckOpenDrawing() {
    for (const std::string& name : server_.TakeUnresolvedNames())
        Fail("a request named " + name + " by its client id alone, outside the transaction that made it");
    const auto sheet = OpenDocument()->ActiveSheet();
    std::map<std::string, size_t> drawn;
    for (const int32_t engineKind : {ruzLine2d, ruzSymbol2d, ruzConnector2d, ruzSmartLabel2d, ruzPoint2d})
        for (const auto& object : Drawn(*sheet, engineKind)) {
            const auto item = ItemOf(object);
            if (!item || (engineKind == ruzSmartLabel2d && !IsLabelItem(object))) continue;
            const std::string reference = item->ServerId();
            if (reference.empty()) Fail("the drawing holds " + ProxyUtilities::RUZPath(object) + " without a reference");
            else if (++drawn[reference] == 2) Fail("the drawing holds " + reference + " twice");
            if (engineKind == ruzConnector2d && LengthOf(VerticesOf(object)) < AttachData::kTolerance)
                Fail("the drawing holds pipe " + reference + " without length");
        }
}

void HostRoad::ReopenAndCompare() {
    // Held replies are let through first, since the comparison needs both sides settled. The open
    // drawing and the server's copy are checked before Reload, and the details only afterwards, on
    // what was drawn anew from the server.
    holding_ = false;
    DeliverAndIdle(false, kAnyTransactionsBack);
    const auto document = OpenDocument();
    if (!document) return Fail("the drawing is closed: there is nothing to compare");
    CheckOpenDrawing();
    CheckServerCopy();
    const auto reopened = Reload(document);
    if (!reopened) return;
    CheckAgainstServer(reopened);
    CompareDetails();
}

// Walks the server's items and looks up the drawn one by reference. Each count goes up only where
// the server gives that detail and the drawing agrees, so the totals tell how much was really
// compared.
void HostRoad::CompareDetails() {
    size_t compared = 0, categories = 0, attached = 0, fields = 0, gaps = 0, points = 0;
    drawing_.ForEachItem([&](pugi::xml_node served) {
        const std::string reference = served.attribute("ServerReference").value();
        const auto object = DrawnItem(reference);
        const auto item = object ? ItemOf(object) : nullptr;
        if (!item) return;  // CheckAgainstServer names it
        ++compared;
        // An item to which the server gives no category is neither counted nor failed.
        if (const char* category = served.attribute("Category").value(); *category) {
            if (item->Category() == category) ++categories;
            else
                Fail(reference + " is drawn in category " + (item->Category().empty() ? "(none)" : item->Category()) +
                     ", the server's in " + category);
        }
        // The x attribute decides whether there is a place to compare; an attachment without it is
        // passed over.
        if (const pugi::xml_node attach = served.child("AssemblyReference").child("Attach"); attach.attribute("x")) {
            AttachData record;
            MHXAttachData::NewAttachData(record);
            const bool hangs = MHXAttachData::GetAssemblyRef(object, record) && !record.X.IsNull() && !record.Y.IsNull();
            const double x = attach.attribute("x").as_double(), y = attach.attribute("y").as_double();
            if (hangs && Near(record.X.ToDouble(), x) && Near(record.Y.ToDouble(), y)) ++attached;
            else if (hangs)
                Fail(reference + " hangs at " + PointText(record.X.ToDouble(), record.Y.ToDouble()) + ", the server's at " +
                     PointText(x, y));
        }
        if (const pugi::xml_node label = served.child("SubClass").child("Label")) {
            const auto shown = ShownFields(object);
            // The loop goes on after a difference so that each wrong field is named. The count
            // goes up once per label, not per field, and only if all its fields agree.
            bool same = true;
            for (const pugi::xml_node field : label.children()) {
                const std::string id = field.attribute("Id").value();
                const auto found = shown.find(id);
                if (found != shown.end() && found->second == field.attribute("Value").value()) continue;
                same = false;
                Fail("label " + reference + " shows " + (found == shown.end() ? "nothing" : found->second) + " in " + id +
                     ", the server's " + field.attribute("Value").value());
            }
            fields += same ? 1 : 0;
        }
        if (const pugi::xml_node connector = served.child("SubClass").child("Connector")) {
            std::vector<double> drawnGaps, servedGaps;
            GappingRoutines::GetGapSegments(object, drawnGaps);
            // Cuts the list to a start and a finish for each gap counted, so its size can be set
            // against the server's: two gaps make four numbers.
            drawnGaps.resize(2 * static_cast<size_t>(GappingRoutines::GapCount(drawnGaps)));
            for (const pugi::xml_node gap : connector.child("GappingStyle").children("Gap"))
                servedGaps.insert(servedGaps.end(), {gap.attribute("Start").as_double(), gap.attribute("Finish").as_double()});
            // Sizes are compared first, which keeps the index within both lists. Gaps are matched
            // by position, so the same gaps in another order count as different.
            bool same = drawnGaps.size() == servedGaps.size();
            for (size_t at = 0; same && at < servedGaps.size(); ++at) same = Near(drawnGaps[at], servedGaps[at]);
            gaps += same ? 1 : 0;
            if (!same)
                Fail("pipe " + reference + " has " + std::to_string(drawnGaps.size() / 2) + " gaps, the server's " +
                     std::to_string(servedGaps.size() / 2) + " (or elsewhere)");
        }
        if (const pugi::xml_node feature = served.child("SubClass").child("ConnectorFeature")) {
            const auto point = QueryInterface<IHXConnectorFeature>(application_->NewProxyFromObject(object));
            const auto pipe = point ? QueryInterface<IHXAnnotationItem>(point->Connector()) : nullptr;
            // No pipe becomes an empty text on both sides, so a connect point that is free here
            // and at the server counts as the same.
            const std::string drawnPipe = pipe ? pipe->ServerId() : "";
            const std::string servedPipe = feature.attribute("ConnectorReference").value();
            if (drawnPipe == servedPipe) ++points;
            else
                Fail("connect point " + reference + " carries pipe " + (drawnPipe.empty() ? "none" : drawnPipe) +
                     ", the server's " + (servedPipe.empty() ? "none" : servedPipe));
        }
    });
    out_ << "compared with the server's copy: " << compared << " items and parts; categories " << categories
         << ", attach points " << attached << ", labels' fields " << fields << ", pipes' gaps " << gaps
         << ", connect points' pipes " << points << " the same\n";
}
