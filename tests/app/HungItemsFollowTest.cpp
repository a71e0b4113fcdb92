// Whatever hangs on a line, a pipe or an equipment item keeps its place on it whoever moves the
// owner: the user (as a whole or by a vertex), the server (a modify, or a swap of the symbol). The
// user then moves the hung item: it is sent hanging on its owner at a point on it, nothing is
// reported, and the server's copy, loaded afresh, hangs it where the drawing has it.

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "core/HXCnst.h"
#include "annotations/AttachData.h"
#include "annotations/MHXAttachData.h"
#include "core/ProxyUtilities.h"
#include "tests/app/FaultScenarios.h"
#include "tests/support/ServerDrawing.h"
#include "tests/support/XmlText.h"

namespace {

enum class HungOwner { Line, Pipe, Equipment };
enum class HungKind { Label, Note, Arrow, Equipment };
enum class OwnerMover { User, Vertex, Server, Swap };

struct FollowCase {
    HungOwner OwnerKind;
    HungKind Hung;
    OwnerMover MovedBy;
};

std::string FollowCaseName(const FollowCase& cell) {
    static const char* owners[] = {"Line", "Pipe", "Equipment"};
    static const char* hungs[] = {"Label", "Note", "Arrow", "Equipment"};
    static const char* movers[] = {"MovedByTheUser", "VertexMoved", "ModifiedByTheServer", "SymbolSwapped"};
    return std::string(hungs[static_cast<int>(cell.Hung)]) + "On" + owners[static_cast<int>(cell.OwnerKind)] +
           movers[static_cast<int>(cell.MovedBy)];
}

void PrintTo(const FollowCase& cell, std::ostream* out) { *out << FollowCaseName(cell); }

constexpr char kUnitTransform[] = R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" )";

// The owner O1 as the server draws it, moved by (d, d): a line, a bent pipe with free ends, or
// equipment whose first member is the line "Body" from (10, 0) to (30, 0) in Tank.sym.
std::string OwnerElement(HungOwner kind, double d, const std::string& tankFile = "Tank.sym") {
    const auto n = [](double value) { return std::to_string(value); };
    switch (kind) {
        case HungOwner::Line:
            return R"(<AnnotationElement ServerReference="O1" Category="Process"><Primitive><Line2d x1=")" + n(d) +
                   R"(" y1=")" + n(d) + R"(" x2=")" + n(40 + d) + R"(" y2=")" + n(d) +
                   R"("/></Primitive><SubClass/></AnnotationElement>)";
        case HungOwner::Pipe:
            return R"(<AnnotationElement ServerReference="O1" Category="Process"><SubClass><Connector FlowDirection="Normal">)"
                   R"(<ConnectorStart Orthogonal="False" ConnectAngle="0"><Point2d x=")" + n(d) + R"(" y=")" + n(d) +
                   R"("/></ConnectorStart><ConnectorEnd Orthogonal="False" ConnectAngle="0"><Point2d x=")" + n(40 + d) +
                   R"(" y=")" + n(d) + R"("/></ConnectorEnd><IntermediatePoints><ConnectorPoint Status="2" x=")" + n(20 + d) +
                   R"(" y=")" + n(d) + R"("/></IntermediatePoints></Connector></SubClass></AnnotationElement>)";
        case HungOwner::Equipment:
            return R"(<AnnotationElement ServerReference="O1" Category="Equipment" Type="Tank"><Primitive><SymbolInstance )"
                   R"(SymbolReference=")" + tankFile + R"(">)" + kUnitTransform + R"(ShiftX=")" + n(10 + d) + R"(" ShiftY=")" + n(d) +
                   R"("/></SymbolInstance></Primitive><SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>)";
    }
    return "";
}

// H1 hung on O1 (or the item named) at (15, 0), on the pipe's line string and the equipment's body by their index.
std::string HungElement(HungKind kind, HungOwner owner, const std::string& ownerReference = "O1") {
    const std::string index = owner == HungOwner::Line ? "" : R"(PrimitiveIndex="1" )";
    const std::string hang = R"(<AssemblyReference ServerReference=")" + ownerReference + R"("><Attach )" + index + R"(x="15" y="0"/>)";
    const std::string symbol = R"(</AssemblyReference><Primitive><SymbolInstance SymbolReference=")";
    switch (kind) {
        case HungKind::Label:
            return R"(<AnnotationElement ServerReference="H1" Category="Tags">)" + hang +
                   R"(</AssemblyReference><Primitive><SmartLabel SymbolReference="Labels\Flow.sym">)" + kUnitTransform +
                   R"(ShiftX="15" ShiftY="8"/></SmartLabel></Primitive><SubClass><Label><Field Id="Flow" DataType="Real" )"
                   R"(Value="2"/></Label></SubClass></AnnotationElement>)";
        case HungKind::Note:
            return R"(<AnnotationElement ServerReference="H1" Category="Notes">)" + hang +
                   R"(<Leader><Point2d x="0" y="0"/><Point2d x="-3" y="-8"/></Leader>)" + symbol + R"(Note.sym">)" + kUnitTransform +
                   R"(ShiftX="18" ShiftY="8"/></SymbolInstance></Primitive><SubClass><Symbol/></SubClass></AnnotationElement>)";
        case HungKind::Arrow:
            return R"(<AnnotationElement ServerReference="H1" Category="Process">)" + hang + symbol + R"(FlowArrow.sym">)" +
                   kUnitTransform + R"(ShiftX="15" ShiftY="0"/></SymbolInstance></Primitive><SubClass><Arrow Orientation="Positive"/>)"
                   R"(</SubClass></AnnotationElement>)";
        case HungKind::Equipment:
            return R"(<AnnotationElement ServerReference="H1" Category="Equipment" Type="Valve">)" + hang + symbol +
                   R"(Valve.sym">)" + kUnitTransform +
                   R"(ShiftX="15" ShiftY="6"/></SymbolInstance></Primitive><SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>)";
    }
    return "";
}

std::string ConstructOf(const std::string& element) { return "<Construct>" + element + "</Construct>"; }

// A drawing with the two symbol files of the equipment owner, the note's, and the server echoing
// each transaction as its reply, keeping what it took as its copy of the items.
class FollowDrawing {
public:
    FollowDrawing() {
        const auto library = drawing.platform.Scratch() / "drives" / "C" / "Symbols";
        std::ofstream(library / "Tank.sym") << "RUZ symbol 1\nname \"Tank\"\nrange 0 -1 20 1\nmember line \"Body\" 0 0 20 0\n";
        std::ofstream(library / "Tank2.sym") << "RUZ symbol 1\nname \"Tank2\"\nrange 0 0 20 4\nmember line \"Body\" 0 2 20 2\n";
        std::ofstream(library / "Note.sym") << "RUZ symbol 1\nname \"Note\"\nrange -4 -2 4 2\nmember rectangle \"Frame\" -4 -2 8 4 0 1\n";
        drawing.server.Server().Answer(TestServer::Component, "DwgAppDiagram::Modify", [this](const ReceivedRequest& request) {
            Keep(request.RequestText);
            return ServerAnswer{.ResponseText = request.RequestText};
        });
    }

    /// The server draws (or changes) the items; its copy keeps them.
    void Serve(const std::string& operations) {
        Keep(ServerDrawing::Modify(operations));
        drawing.Apply(ServerDrawing::Modify(operations));
    }
    std::shared_ptr<IRuzObject> Drawn(const std::string& reference) {
        const auto entry = drawing.map->Item(reference);
        return entry ? ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()) : nullptr;
    }
    /// The user's edit ends; the pass sends it and applies the server's echo.
    void EndTheEdit() {
        EndEdit(drawing);
        drawing.server.Pump();
        drawing.engine->RaiseIdle();
    }
    void Shift(const std::shared_ptr<IRuzObject>& object, double dx, double dy) {
        const auto shift = drawing.engine->GeometryServices()->CreateTransform();
        shift->SetTranslation(dx, dy);
        RuzAs<IRuzGraphic>(object)->Transform(shift);
    }
    /// Where the item hangs, as it would be written.
    AttachData Record(const std::string& reference) {
        AttachData record;
        MHXAttachData::NewAttachData(record);
        MHXAttachData::GetAssemblyRef(Drawn(reference), record);
        return record;
    }
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const auto& error : drawing.platform.Trace().Errors()) errors.push_back(error.Context + ": " + error.Message);
        return errors;
    }

    ServerDrawing drawing;
    std::map<std::string, std::string> served;  // the server's copy, by reference
    pugi::xml_document lastSent;                 // the last transaction the library sent

private:
    void Keep(const std::string& message) {
        pugi::xml_document document;
        document.load_string(message.c_str());
        lastSent.reset(document);
        for (const pugi::xml_node operation : document.document_element().children())
            for (const pugi::xml_node element : operation.children("AnnotationElement")) KeepItem(element);
    }
    // A part sent in its owner's `Parts` is kept as the item of its own the server has it as.
    void KeepItem(pugi::xml_node element) {
        if (const pugi::xml_node parts = element.child("Parts")) {
            for (const pugi::xml_node part : parts.children("AnnotationElement")) KeepItem(part);
            element.remove_child(parts);
        }
        std::ostringstream text;
        element.print(text, "", pugi::format_raw);
        served[element.attribute("ServerReference").value()] = text.str();
    }
};

// The owner's primitive that its hung items are glued to.
std::shared_ptr<IRuzObject> GluedPrimitive(HungOwner kind, const std::shared_ptr<IRuzObject>& owner) {
    if (kind == HungOwner::Pipe) return RuzAs<IRuzConnector>(owner)->LineString();
    if (kind == HungOwner::Equipment) return RuzAs<IRuzContainer>(owner)->DrawingObjects()->Item(1);
    return owner;
}

void MoveTheOwner(FollowDrawing& follow, const FollowCase& cell) {
    const auto owner = follow.Drawn("O1");
    switch (cell.MovedBy) {
        case OwnerMover::User:
            follow.Shift(owner, 5, 5);
            return follow.EndTheEdit();
        case OwnerMover::Vertex:
            if (cell.OwnerKind == HungOwner::Line) {
                // The editor announces the line's dragged end; the setter alone, which its tools
                // also draw with, does not.
                RuzAs<IRuzLine>(owner)->SetStartPoint(0, 6);
                follow.drawing.engine->RaiseModified(owner, false);
            } else {
                std::vector<double> coordinates;
                std::vector<int32_t> statuses;
                RuzAs<IRuzConnector>(owner)->GetVertices(coordinates, statuses);
                coordinates[3] += 6;  // the inner vertex, dragged north
                RuzAs<IRuzConnector>(owner)->SetVertices(static_cast<int32_t>(statuses.size()), coordinates, statuses);
            }
            return follow.EndTheEdit();
        case OwnerMover::Server:
            return follow.Serve("<Modify>" + OwnerElement(cell.OwnerKind, 5) + "</Modify>");
        case OwnerMover::Swap:
            return follow.Serve("<Modify>" + OwnerElement(cell.OwnerKind, 0, "Tank2.sym") + "</Modify>");
    }
}

// The server's copy, loaded afresh, hangs H1 where `follow` draws it.
void ExpectServedWhereDrawn(FollowDrawing& follow) {
    FollowDrawing again;
    again.Serve(ConstructOf(follow.served["O1"]) + ConstructOf(follow.served["H1"]));
    const AttachData kept = follow.Record("H1"), loaded = again.Record("H1");
    EXPECT_EQ(loaded.ServerReference, "O1");
    EXPECT_NEAR(loaded.X.ToDouble(), kept.X.ToDouble(), 1e-9);
    EXPECT_NEAR(loaded.Y.ToDouble(), kept.Y.ToDouble(), 1e-9);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0, xmin2 = 0, ymin2 = 0, xmax2 = 0, ymax2 = 0;
    RuzAs<IRuzGraphic>(follow.Drawn("H1"))->Range(xmin, ymin, xmax, ymax);
    RuzAs<IRuzGraphic>(again.Drawn("H1"))->Range(xmin2, ymin2, xmax2, ymax2);
    EXPECT_NEAR(xmin2, xmin, 1e-9);
    EXPECT_NEAR(ymin2, ymin, 1e-9);
    EXPECT_EQ(again.Errors(), std::vector<std::string>{});
}

class HungItemsFollowTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(HungItemsFollowTest, TheHungItemKeepsItsPlaceOnItsOwnerAndIsSentThere) {
    const FollowCase cell = GetParam();
    FollowDrawing follow;
    follow.Serve(ConstructOf(OwnerElement(cell.OwnerKind, 0)) + ConstructOf(HungElement(cell.Hung, cell.OwnerKind)));
    ASSERT_NE(follow.Drawn("H1"), nullptr);
    ASSERT_EQ(follow.Record("H1").ServerReference, "O1");

    MoveTheOwner(follow, cell);
    follow.Shift(follow.Drawn("H1"), 2, 3);
    follow.EndTheEdit();

    pugi::xml_node sent;
    for (const pugi::xml_node element : follow.lastSent.document_element().child("Modify").children("AnnotationElement"))
        if (std::string_view(element.attribute("ServerReference").value()) == "H1") sent = element;
    ASSERT_TRUE(sent) << "the hung item was not sent";
    EXPECT_STREQ(sent.child("AssemblyReference").attribute("ServerReference").value(), "O1");
    const pugi::xml_node attach = sent.child("AssemblyReference").child("Attach");
    double nearest = 0;
    const auto owner = follow.Drawn("O1");
    const double off = RuzAs<IRuzPrimitive>(GluedPrimitive(cell.OwnerKind, owner))
                           ->GetGeometry()
                           ->MinDistanceFromPoint(attach.attribute("x").as_double(), attach.attribute("y").as_double(), nearest);
    EXPECT_LT(off, 0.001) << "sent off its owner: " << attach.attribute("x").value() << ", " << attach.attribute("y").value();
    EXPECT_EQ(follow.Errors(), std::vector<std::string>{});

    // The server's copy, loaded afresh, hangs the item where the drawing has it.
    ExpectServedWhereDrawn(follow);
}

// The user's move of the owner alone carries the hung item: the same transaction tells the server
// where it now stands, so that a re-open shows what the user saw.
class OwnerMovedByTheUserTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(OwnerMovedByTheUserTest, TheOwnersMoveSendsTheHungItemWhereItNowStands) {
    const FollowCase cell = GetParam();
    FollowDrawing follow;
    follow.Serve(ConstructOf(OwnerElement(cell.OwnerKind, 0)) + ConstructOf(HungElement(cell.Hung, cell.OwnerKind)));
    const size_t requests = follow.drawing.server.Server().Requests().size();

    MoveTheOwner(follow, cell);

    ASSERT_EQ(follow.drawing.server.Server().Requests().size(), requests + 1) << "one transaction for the edit";
    ExpectServedWhereDrawn(follow);
    EXPECT_EQ(follow.Errors(), std::vector<std::string>{});
}

// What a glue holds is asked for once per edit, not once for good: the next move carries it again.
TEST_P(OwnerMovedByTheUserTest, TheOwnersNextMoveCarriesTheHungItemAgain) {
    const FollowCase cell = GetParam();
    FollowDrawing follow;
    follow.Serve(ConstructOf(OwnerElement(cell.OwnerKind, 0)) + ConstructOf(HungElement(cell.Hung, cell.OwnerKind)));
    MoveTheOwner(follow, cell);
    follow.Shift(follow.Drawn("O1"), -3, 2);
    follow.EndTheEdit();
    ExpectServedWhereDrawn(follow);
    EXPECT_EQ(follow.Errors(), std::vector<std::string>{});
}

std::vector<FollowCase> FollowMatrix() {
    std::vector<FollowCase> cells;
    for (const HungOwner owner : {HungOwner::Line, HungOwner::Pipe, HungOwner::Equipment})
        for (const HungKind hung : {HungKind::Label, HungKind::Note, HungKind::Arrow, HungKind::Equipment})
            for (const OwnerMover mover : {OwnerMover::User, OwnerMover::Vertex, OwnerMover::Server, OwnerMover::Swap}) {
                const bool arrowHangs = hung != HungKind::Arrow || owner == HungOwner::Pipe;
                const bool hasVertices = mover != OwnerMover::Vertex || owner != HungOwner::Equipment;
                const bool hasSymbol = mover != OwnerMover::Swap || owner == HungOwner::Equipment;
                if (arrowHangs && hasVertices && hasSymbol) cells.push_back({owner, hung, mover});
            }
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Matrix, HungItemsFollowTest, ::testing::ValuesIn(FollowMatrix()),
                         [](const ::testing::TestParamInfo<FollowCase>& info) { return FollowCaseName(info.param); });

std::vector<FollowCase> UsersMoves() {
    std::vector<FollowCase> cells;
    for (const FollowCase& cell : FollowMatrix())
        if (cell.MovedBy == OwnerMover::User || cell.MovedBy == OwnerMover::Vertex) cells.push_back(cell);
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Matrix, OwnerMovedByTheUserTest, ::testing::ValuesIn(UsersMoves()),
                         [](const ::testing::TestParamInfo<FollowCase>& info) { return FollowCaseName(info.param); });

// An item whose owner this client never drew is drawn loose, but the server still has it hung: the
// user's next edit sends it with the reference it came with (where the item is now), and the
// server's copy keeps it; the server's own word, or the owner coming after all, ends that.

// The pipe O1 with its end on the connect point of `point`, at (40, 0).
std::string PipeEndingOn(const std::string& point) {
    std::string pipe = OwnerElement(HungOwner::Pipe, 0);
    const std::string end = R"(<Point2d x="40.000000" y="0.000000"/></ConnectorEnd>)";
    return pipe.replace(pipe.find(end), end.size(),
                        R"(<ConnectorPointRef ServerReference=")" + point + R"(" x="40" y="0"/></ConnectorEnd>)");
}

std::string WithoutHang(std::string element) {
    const size_t from = element.find("<AssemblyReference"), to = element.find("</AssemblyReference>");
    return element.erase(from, to + std::string_view("</AssemblyReference>").size() - from);
}

// What the item's element says it is on: a hung item's owner with its attach point, a pipe's end's
// connect point with the end's point; "" when loose.
std::string SentOn(pugi::xml_node element) {
    const pugi::xml_node end = element.child("SubClass").child("Connector").child("ConnectorEnd");
    const pugi::xml_node on = end ? end.child("ConnectorPointRef") : element.child("AssemblyReference");
    const pugi::xml_node at = end ? on : on.child("Attach");
    if (!on) return "";
    return std::string(on.attribute("ServerReference").value()) + " at " + at.attribute("x").value() + ", " +
           at.attribute("y").value();
}

struct LooseCase {
    const char* Name;
    std::string Served;  // the construct, then what the server changes
    const char* Item;
    std::string SentOn;  // "" for loose
};

void PrintTo(const LooseCase& cell, std::ostream* out) { *out << cell.Name; }

class LooseItemTest : public ::testing::TestWithParam<LooseCase> {};

TEST_P(LooseItemTest, TheUsersEditSendsTheReferenceItCameWithUntilTheServerSaysOtherwise) {
    const LooseCase& cell = GetParam();
    FollowDrawing follow;
    follow.Serve(cell.Served);
    ASSERT_NE(follow.Drawn(cell.Item), nullptr);

    if (std::string_view(cell.Item) == "O1")
        MoveTheOwner(follow, {HungOwner::Pipe, HungKind::Arrow, OwnerMover::Vertex});
    else {
        follow.Shift(follow.Drawn(cell.Item), 2, 3);
        follow.EndTheEdit();
    }

    pugi::xml_node sent;
    for (const pugi::xml_node element : follow.lastSent.document_element().child("Modify").children("AnnotationElement"))
        if (std::string_view(element.attribute("ServerReference").value()) == cell.Item) sent = element;
    ASSERT_TRUE(sent) << "the item was not sent";
    EXPECT_EQ(SentOn(sent), cell.SentOn);
    pugi::xml_document served;
    served.load_string(follow.served[cell.Item].c_str());
    EXPECT_EQ(SentOn(served.document_element()), cell.SentOn);
    EXPECT_EQ(follow.Errors(), std::vector<std::string>{});
}

const std::string kLabelOnNothing = HungElement(HungKind::Label, HungOwner::Line, "999999");

INSTANTIATE_TEST_SUITE_P(
    Loose, LooseItemTest,
    ::testing::Values(
        LooseCase{"LabelOnAnItemNeverDrawn", ConstructOf(kLabelOnNothing), "H1", "999999 at 15, 0"},
        LooseCase{"NoteOnAnItemNeverDrawn", ConstructOf(HungElement(HungKind::Note, HungOwner::Line, "999999")), "H1",
                  "999999 at 15, 0"},
        LooseCase{"PipeEndOnAPointNeverDrawn", ConstructOf(PipeEndingOn("999999")), "O1", "999999 at 40, 0"},
        LooseCase{"LabelTheServerMadeLoose",
                  ConstructOf(kLabelOnNothing) + "<Modify>" + WithoutHang(kLabelOnNothing) + "</Modify>", "H1", ""},
        LooseCase{"PipeEndTheServerFreed",
                  ConstructOf(PipeEndingOn("999999")) + "<Modify>" + OwnerElement(HungOwner::Pipe, 0) + "</Modify>", "O1",
                  ""}),
    [](const ::testing::TestParamInfo<LooseCase>& info) { return std::string(info.param.Name); });

// Hung once its owner comes, the item keeps no reference of its loose time: one the user later
// takes off its owner is not sent on it.
TEST(LooseItemOwnerCame, TheHungItemKeepsNoLooseReference) {
    FollowDrawing follow;
    follow.Serve(ConstructOf(HungElement(HungKind::Label, HungOwner::Line)) + ConstructOf(OwnerElement(HungOwner::Line, 0)));
    ASSERT_EQ(follow.Record("H1").ServerReference, "O1");
    const auto set = HXCnst::GetAttributeSet(follow.Drawn("H1"), HXCnst::kAnnotationItemSet);
    EXPECT_EQ(HXCnst::ReadOptionalText(set, HXCnst::kLooseOwner), "");
}

}  // namespace

namespace {

// The user deletes the owner: in the same transaction the hung item is sent loose where it stands (an
// arrow, which lies on nothing without its pipe, is deleted with it), so the server's copy names no
// item it no longer has; loaded afresh, the item stands where the drawing has it.
class DeletedOwnerTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(DeletedOwnerTest, WhatHungOnTheDeletedItemIsSentLooseInTheSameTransaction) {
    const FollowCase cell = GetParam();
    FollowDrawing follow;
    follow.Serve(ConstructOf(OwnerElement(cell.OwnerKind, 0)) + ConstructOf(HungElement(cell.Hung, cell.OwnerKind)));
    ASSERT_EQ(follow.Record("H1").ServerReference, "O1");
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    RuzAs<IRuzGraphic>(follow.Drawn("H1"))->Range(xmin, ymin, xmax, ymax);

    follow.Drawn("O1")->Delete();
    follow.EndTheEdit();

    std::map<std::string, std::string> operations;  // by the reference each names
    for (const pugi::xml_node operation : follow.lastSent.document_element().children())
        for (const pugi::xml_node element : operation.children("AnnotationElement")) {
            operations[element.attribute("ServerReference").value()] = operation.name();
            EXPECT_NE(std::string(element.child("AssemblyReference").attribute("ServerReference").value()), "O1")
                << element.attribute("ServerReference").value() << " is still sent hung on the deleted owner";
        }
    EXPECT_EQ(operations["O1"], "Delete");
    // Unhighlighting a deleted pipe reads its reference as a number, which "O1" is not.
    std::vector<std::string> errors = follow.Errors();
    std::erase(errors, "CHXDwgApp::DeleteConnectorFeatures: Type mismatch");
    EXPECT_EQ(errors, std::vector<std::string>{});
    if (cell.Hung == HungKind::Arrow) {
        EXPECT_EQ(operations["H1"], "Delete");
        EXPECT_EQ(follow.Drawn("H1"), nullptr);
        return;
    }
    ASSERT_EQ(operations["H1"], "Modify");
    ASSERT_NE(follow.Drawn("H1"), nullptr);
    EXPECT_EQ(follow.Record("H1").ServerReference, "");

    FollowDrawing again;
    again.Serve(ConstructOf(follow.served["H1"]));
    double xmin2 = 0, ymin2 = 0, xmax2 = 0, ymax2 = 0;
    RuzAs<IRuzGraphic>(again.Drawn("H1"))->Range(xmin2, ymin2, xmax2, ymax2);
    EXPECT_NEAR(xmin2, xmin, 1e-9);
    EXPECT_NEAR(ymin2, ymin, 1e-9);
    EXPECT_EQ(again.Errors(), std::vector<std::string>{});
}

std::vector<FollowCase> DeletedOwnerCases() {
    std::vector<FollowCase> cells;
    for (const FollowCase& cell : FollowMatrix())
        if (cell.MovedBy == OwnerMover::User) cells.push_back(cell);
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Owners, DeletedOwnerTest, ::testing::ValuesIn(DeletedOwnerCases()),
                         [](const ::testing::TestParamInfo<FollowCase>& info) {
                             const std::string name = FollowCaseName(info.param);
                             return name.substr(0, name.find("MovedByTheUser"));
                         });

// A label the server hung on a pipe as a whole (no point of its line named) is glued to the connector,
// not its line: every path that takes the pipe away or along meets it as it meets a label on the
// line. The user's delete sends it loose; the server's split hangs it on the half it lies on, its
// delete leaves it loose naming both, its delete and construct hangs it on the pipe drawn again; a
// paste of the pipe and the label sends the label's copy among the pipe copy's parts.
struct WholePipeCase {
    const char* Name;
    std::function<void(FollowDrawing&)> Act;
    const char* HungOn;  // what H1 hangs on afterwards, "" loose; nothing for a paste, which sends copies
    std::vector<std::string> Warnings = {};
};

void PrintTo(const WholePipeCase& cell, std::ostream* out) { *out << cell.Name; }

std::string PipeHalf(const std::string& reference, int from, int to) {
    return R"(<AnnotationElement ServerReference=")" + reference +
           R"(" Category="Process"><SubClass><Connector FlowDirection="Normal"><ConnectorStart><Point2d x=")" +
           std::to_string(from) + R"(" y="0"/></ConnectorStart><ConnectorEnd><Point2d x=")" + std::to_string(to) +
           R"(" y="0"/></ConnectorEnd></Connector></SubClass></AnnotationElement>)";
}

// The client id of a copy (the engine names it) among the parts of another's construct.
bool SentAmongParts(const pugi::xml_document& sent, const std::shared_ptr<IRuzObject>& owner,
                    const std::shared_ptr<IRuzObject>& part) {
    const std::string ownerId = ProxyUtilities::RUZPath(owner), partId = ProxyUtilities::RUZPath(part);
    for (const pugi::xml_node construct : sent.document_element().children("Construct"))
        for (const pugi::xml_node element : construct.children("AnnotationElement"))
            if (element.attribute("ClientId").value() == ownerId)
                return element.child("Parts").find_child_by_attribute("AnnotationElement", "ClientId", partId.c_str());
    return false;
}

class WholePipeLabelTest : public ::testing::TestWithParam<WholePipeCase> {};

TEST_P(WholePipeLabelTest, EveryPathThatTakesThePipeMeetsTheLabelHungOnItAsAWhole) {
    const WholePipeCase& cell = GetParam();
    FollowDrawing follow;
    follow.Serve(ConstructOf(OwnerElement(HungOwner::Pipe, 0)) + ConstructOf(HungElement(HungKind::Label, HungOwner::Line)));
    ASSERT_EQ(RuzAs<IRuzSmartLabel>(follow.Drawn("H1"))->Target(1), follow.Drawn("O1"));
    follow.drawing.platform.Trace().Clear();

    cell.Act(follow);

    if (cell.HungOn) {
        ASSERT_NE(follow.Drawn("H1"), nullptr);
        EXPECT_EQ(follow.Record("H1").ServerReference, cell.HungOn);
    }
    std::vector<std::string> warnings;
    for (const auto& warning : follow.drawing.platform.Trace().Warnings()) warnings.push_back(warning.Text);
    EXPECT_EQ(warnings, cell.Warnings);
    EXPECT_EQ(follow.Errors(), std::vector<std::string>{});
}

const std::string kWholeLabelLoose = "HXLabelProxy::ReadState: the item H1 hangs on O1, which is not drawn: it stays loose";

INSTANTIATE_TEST_SUITE_P(
    Paths, WholePipeLabelTest,
    ::testing::Values(
        WholePipeCase{"UsersDelete",
                      [](FollowDrawing& follow) {
                          follow.Drawn("O1")->Delete();
                          follow.EndTheEdit();
                          const pugi::xml_node sent = follow.lastSent.document_element().child("Modify").find_child_by_attribute(
                              "AnnotationElement", "ServerReference", "H1");
                          ASSERT_TRUE(sent) << "the label was not sent";
                          EXPECT_FALSE(sent.child("AssemblyReference")) << "sent hung on the deleted pipe";
                      },
                      ""},
        WholePipeCase{"ServersSplit",
                      [](FollowDrawing& follow) {
                          follow.Serve("<ConstructConnectorBySplit>" + OwnerElement(HungOwner::Pipe, 0) + PipeHalf("O2", 0, 20) +
                                       PipeHalf("O3", 20, 40) + "</ConstructConnectorBySplit>");
                      },
                      "O2"},
        WholePipeCase{"ServersDelete", [](FollowDrawing& follow) { follow.Serve(R"(<Delete><AnnotationElement ServerReference="O1"/></Delete>)"); },
                      "", {kWholeLabelLoose}},
        WholePipeCase{"ServersDeleteAndConstruct",
                      [](FollowDrawing& follow) {
                          follow.Serve(R"(<Delete><AnnotationElement ServerReference="O1"/></Delete>)" +
                                       ConstructOf(OwnerElement(HungOwner::Pipe, 0)));
                      },
                      "O1"},
        WholePipeCase{"Paste",
                      [](FollowDrawing& follow) {
                          ServerDrawing& drawing = follow.drawing;
                          const auto copies = drawing.document->CopyObjects(drawing.document, {follow.Drawn("O1"), follow.Drawn("H1")});
                          ASSERT_EQ(copies.size(), 2u);
                          drawing.app->ChangeQueue().Events().Clear();
                          std::vector<RuzModifiedElement> pasted;
                          for (const auto& copy : copies) pasted.push_back({copy, true});
                          drawing.engine->Raise([&](IRuzApplicationEvents& events) { events.NotifyModify(pasted); });
                          EndEdit(drawing);
                          EXPECT_FALSE(std::dynamic_pointer_cast<EngineObject>(copies[1])->IsDetached()) << "the label's copy was left out";
                          EXPECT_TRUE(drawing.platform.UserInterface().Messages().empty());
                          const auto& requests = drawing.server.Server().Requests();
                          pugi::xml_document sent;
                          sent.load_string(requests.back().RequestText.c_str());
                          EXPECT_TRUE(SentAmongParts(sent, copies[0], copies[1])) << requests.back().RequestText;
                      },
                      nullptr}),
    [](const ::testing::TestParamInfo<WholePipeCase>& info) { return std::string(info.param.Name); });

// The user deletes a pipe and the glue of its arrow in one edit: the arrow, which goes with its pipe,
// is deleted once, and nothing looks for it once it is gone.
TEST(DeletedOwnerWithItsGlue, ThePipeAndItsArrowAreDeletedWithoutAnError) {
    ServerDrawing drawing;
    drawing.Item("Connector2")->Delete();
    drawing.Item("ArrowGlue1")->Delete();
    drawing.engine->Raise([](IRuzApplicationEvents& events) { events.CommandAborted(Variant()); });

    ASSERT_EQ(drawing.server.Server().Requests().size(), 2u);
    EXPECT_EQ(CanonicalXml(drawing.server.Server().Requests()[1].RequestText),
              CanonicalXml(R"(<ModifyDoc RequestorClientId=")" + drawing.app->Workspace()->SessionID() +
                           R"(" DocumentId="71" Status="2"><Delete><AnnotationElement ServerReference="F1"/></Delete>)"
                           R"(<Delete><AnnotationElement ServerReference="C2"/></Delete></ModifyDoc>)"));
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
    EXPECT_TRUE(drawing.platform.Trace().Warnings().empty());
}

}  // namespace

namespace {

// The user drags an arrow (its symbol, not its label) along its pipe, off it or past its end: it is
// sent attached where the reply will draw it, on the pipe by the point it was dropped at, with its
// place saying the same, and the server's echo leaves it there.
struct DraggedArrowCase {
    const char* Name;
    double Dx, Dy;
    double X, Y;  // where it then lies
};

void PrintTo(const DraggedArrowCase& cell, std::ostream* out) { *out << cell.Name; }

class DraggedArrowTest : public ::testing::TestWithParam<DraggedArrowCase> {};

TEST_P(DraggedArrowTest, TheArrowIsSentWhereItIsDrawn) {
    const DraggedArrowCase& cell = GetParam();
    FollowDrawing follow;
    follow.Serve(ConstructOf(OwnerElement(HungOwner::Pipe, 0)) + ConstructOf(HungElement(HungKind::Arrow, HungOwner::Pipe)));
    ASSERT_NE(follow.Drawn("H1"), nullptr);
    follow.Shift(follow.Drawn("H1"), cell.Dx, cell.Dy);
    follow.EndTheEdit();

    const pugi::xml_node element =
        follow.lastSent.document_element().child("Modify").find_child_by_attribute("AnnotationElement", "ServerReference", "H1");
    const pugi::xml_node attach = element.child("AssemblyReference").child("Attach");
    const pugi::xml_node place = element.child("Primitive").child("SymbolInstance").child("Transform");
    EXPECT_NEAR(attach.attribute("x").as_double(), cell.X, 1e-3);
    EXPECT_NEAR(attach.attribute("y").as_double(), cell.Y, 1e-3);
    EXPECT_DOUBLE_EQ(place.attribute("ShiftX").as_double(), attach.attribute("x").as_double());
    EXPECT_DOUBLE_EQ(place.attribute("ShiftY").as_double(), attach.attribute("y").as_double());
    double x = 0, y = 0;
    RuzAs<IRuzSymbol>(follow.Drawn("H1"))->GetOrigin(x, y);
    EXPECT_DOUBLE_EQ(x, attach.attribute("x").as_double());
    EXPECT_DOUBLE_EQ(y, attach.attribute("y").as_double());
    EXPECT_EQ(follow.Errors(), std::vector<std::string>{});
}

// Dropped on another segment of a bent pipe, the arrow is drawn by the reply turned along that
// segment: it is written so, not at the angle it was dragged with.
TEST(DraggedArrowOnABend, TheArrowIsSentTurnedAlongTheSegmentItLiesOn) {
    FollowDrawing follow;
    std::string bent = OwnerElement(HungOwner::Pipe, 0);
    const std::string end = R"(<Point2d x="40.000000" y="0.000000"/>)";
    bent.replace(bent.find(end), end.size(), R"(<Point2d x="20.000000" y="20.000000"/>)");
    const std::string vertex = R"(<ConnectorPoint Status="2" x="20.000000" y="0.000000"/>)";
    ASSERT_NE(bent.find(vertex), std::string::npos);
    follow.Serve(ConstructOf(bent) + ConstructOf(HungElement(HungKind::Arrow, HungOwner::Pipe)));
    ASSERT_NE(follow.Drawn("H1"), nullptr);
    follow.Shift(follow.Drawn("H1"), 5, 8);  // from (15, 0) to (20, 8), on the segment running north
    follow.EndTheEdit();

    const pugi::xml_node element =
        follow.lastSent.document_element().child("Modify").find_child_by_attribute("AnnotationElement", "ServerReference", "H1");
    const pugi::xml_node place = element.child("Primitive").child("SymbolInstance").child("Transform");
    EXPECT_NEAR(place.attribute("ShiftX").as_double(), 20, 1e-3);
    EXPECT_NEAR(place.attribute("ShiftY").as_double(), 8, 1e-3);
    EXPECT_NEAR(std::remainder(place.attribute("RotationAngle").as_double() - std::numbers::pi / 2, 2 * std::numbers::pi), 0, 1e-6)
        << "written at " << place.attribute("RotationAngle").value();
    EXPECT_EQ(follow.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Drags, DraggedArrowTest,
                         ::testing::Values(DraggedArrowCase{"AlongItsPipe", 3, 0, 18, 0},
                                           DraggedArrowCase{"OffItsPipe", 0, 3, 15, 0},
                                           DraggedArrowCase{"PastItsPipesEnd", 100, 0, 40, 0}),
                         [](const ::testing::TestParamInfo<DraggedArrowCase>& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// A pipe's end glued to a connect point stays on it: the user moves the pump it leaves, and the
// same transaction sends each pipe ending on the connect point where the point now lies; the user
// moves a pipe alone, and it is sent naming its point where it is, its end still on it.
struct CarriedPipeCase {
    const char* Name;
    const char* Moved;            // what the user drags by (5, 5)
    std::set<std::string> Pipes;  // the pipes the edit sends
};

void PrintTo(const CarriedPipeCase& cell, std::ostream* out) { *out << cell.Name; }

class CarriedPipeTest : public ::testing::TestWithParam<CarriedPipeCase> {};

TEST_P(CarriedPipeTest, EachPipeIsSentEndingOnItsConnectPointWhereItLies) {
    ServerDrawing drawing;
    const auto nozzle = std::static_pointer_cast<EnginePoint>(drawing.Item("Pump1")->HeldObjects().Item("Nozzle1"));
    const size_t before = drawing.server.Server().Requests().size();
    const auto shift = drawing.engine->GeometryServices()->CreateTransform();
    shift->SetTranslation(5, 5);
    RuzAs<IRuzGraphic>(drawing.Item(GetParam().Moved))->Transform(shift);
    EndEdit(drawing);

    ASSERT_EQ(drawing.server.Server().Requests().size(), before + 1);
    pugi::xml_document sent;
    sent.load_string(drawing.server.Server().Requests().back().RequestText.c_str());
    const Point2 at = nozzle->Shape().At;
    std::set<std::string> pipes;
    for (const pugi::xml_node modify : sent.document_element().children("Modify")) {
        const pugi::xml_node element = modify.child("AnnotationElement");
        const pugi::xml_node start = element.child("SubClass").child("Connector").child("ConnectorStart").child("ConnectorPointRef");
        if (!start) continue;
        pipes.insert(element.attribute("ServerReference").value());
        EXPECT_DOUBLE_EQ(start.attribute("x").as_double(), at.X);
        EXPECT_DOUBLE_EQ(start.attribute("y").as_double(), at.Y);
    }
    EXPECT_EQ(pipes, GetParam().Pipes);
    for (const char* name : {"Connector1", "Connector2"}) {
        const Point2 start = std::static_pointer_cast<EngineConnector>(drawing.Item(name))->Path()->Shape().Vertices.front();
        EXPECT_EQ(start.X, at.X) << name << " left its connect point";
        EXPECT_EQ(start.Y, at.Y) << name << " left its connect point";
    }
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Moves, CarriedPipeTest,
                         ::testing::Values(CarriedPipeCase{"PumpMoved", "Pump1", {"C1", "C2"}},
                                           CarriedPipeCase{"PipeMovedWhole", "Connector1", {"C1"}}),
                         [](const ::testing::TestParamInfo<CarriedPipeCase>& info) { return std::string(info.param.Name); });

}  // namespace
