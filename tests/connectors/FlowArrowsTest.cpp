/*
 * Tests that flow arrows sent by the server are glued to a connector's line, and that a change of
 * flow direction turns, doubles or deletes them. ArrowLine owns a complete drawing: its helpers
 * send XML records, find the arrows through the labels that depend on the line, and change the
 * direction while collecting what the commit sends. Tests with several cases build a fresh
 * ArrowLine for each. The failure tests first run the change on a separate probe drawing with the
 * engine's call log on, and use the position of a call in that log to choose which call fails in
 * the drawing under test.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "UserServiceInclude/library/IHXArrow.h"
#include "UserServiceInclude/library/IHXConnector.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "annotations/AttachData.h"
#include "annotations/HXAnnotationItem.h"
#include "annotations/MHXAttachData.h"
#include "connectors/CConnector.h"
#include "core/HXContext.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "platform/engine/EngineSmartLabel.h"
#include "platform/engine/EngineSymbol.h"
#include "tests/support/ServerDrawing.h"

namespace {

// Pi rounded to eleven decimals is off by about 2e-13, far below the 1e-9 allowed where angles are
// compared.
constexpr double kArrowHalfTurn = 3.14159265359;
// Along and against refer to the direction in which the line is drawn, not to the connector's flow
// direction.
constexpr int32_t kAlong = ArrowOrientation::Positive;
constexpr int32_t kAgainst = ArrowOrientation::Negative;

// Angles the engine may have brought into another turn.
void ExpectSameAngle(double actual, double expected) {
    // std::remainder brings the difference into the range from minus to plus half a turn, so 3/2
    // pi and -1/2 pi differ by a full turn and compare as equal.
    EXPECT_NEAR(std::remainder(actual - expected, 2 * kArrowHalfTurn), 0, 1e-9);
}

// Any value other than kAgainst is written as Positive.
const char* OrientationWord(int32_t orientation) { return orientation == kAgainst ? "Negative" : "Positive"; }

// The server drawing, whose Connector1 ("C1") runs (0,0) (10,0) (10,10): east, then north; the server
// places flow arrows (symbol file FlowArrow.sym) on it.
class ArrowLine {
public:
    // The drawing member is built before this body runs, so its scratch folder can be used here.
    // The unnamed stream closes at the end of the statement, which puts the symbol on disk before
    // an arrow refers to it. A stream creates no folders, so the Symbols folder has to exist
    // already.
    ArrowLine() {
        std::ofstream(drawing.platform.Scratch() / "drives" / "C" / "Symbols" / "FlowArrow.sym")
            << "RUZ symbol 1\nname \"FlowArrow\"\nrange -1 -1 1 1\nmember rectangle \"Head\" -1 -1 2 2 0 1\n";
    }

    // The attach point decides where the arrow ends up: the transform's shift of -30 is far from
    // the line, yet the tests expect the arrow on it. The optional leader goes inside the
    // connector's reference, after the attach point.
    static std::string ArrowElement(const std::string& reference, int32_t orientation, double x, double y,
                                    const std::string& leader = "") {
        const std::string at = "x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
        return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Process">)"
               R"(<AssemblyReference ServerReference="C1"><Attach PrimitiveIndex="1" )" + at + "/>" + leader +
               R"(</AssemblyReference><Primitive><SymbolInstance SymbolReference="FlowArrow.sym"><Transform )"
               R"(IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="0" ShiftY="-30"/></SymbolInstance>)"
               R"(</Primitive><SubClass><Arrow Orientation=")" + OrientationWord(orientation) + R"("/></SubClass>)"
               R"(</AnnotationElement>)";
    }

    // The operation becomes the name of the element wrapped around the record, so it must be a
    // valid element name, such as Construct or Modify.
    void Send(const char* operation, const std::string& element) {
        drawing.Apply(std::string(R"(<ModifyDoc DocumentId="71" Status="2"><)") + operation + ">" + element + "</" +
                 operation + "></ModifyDoc>");
    }

    // Arrows along the east run of the line, at x = 3, 5, 7 ..., references AR1, AR2 ...
    void PlaceArrows(const std::vector<int32_t>& orientations) {
        // The points lie 1 above the line, so a correct place shows that they were brought onto
        // it. Up to four arrows fit over the east run, at 3, 5, 7 and 9; a fifth would be at 11,
        // past the corner at 10.
        for (size_t index = 0; index < orientations.size(); ++index)
            Send("Construct", ArrowElement("AR" + std::to_string(index + 1), orientations[index], 3.0 + 2 * index, 1));
    }

    // Goes from the server reference through the map to the client id and then to the object,
    // afresh on each call, so it keeps working when an arrow has moved into a label. Null can mean
    // an unmapped reference or an entry whose object is not found; a caller that must tell them
    // apart asks the map first.
    std::shared_ptr<IRuzSymbol> Arrow(const std::string& reference) {
        const auto entry = drawing.map->Item(reference);
        if (!entry) return nullptr;
        return RuzAs<IRuzSymbol>(ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()));
    }

    // The labels target this line string, not the connector itself, so both the search for arrows
    // and the target checks start here.
    std::shared_ptr<IRuzLineString> LineString() { return RuzAs<IRuzConnector>(drawing.Item("Connector1"))->LineString(); }

    // The arrows glued to the line, in the line's dependents order.
    std::vector<std::shared_ptr<IRuzSymbol>> GluedArrows() {
        std::vector<std::shared_ptr<IRuzSymbol>> arrows;
        for (const auto& dependent : LineString()->Dependents()) {
            const auto glue = std::dynamic_pointer_cast<EngineSmartLabel>(dependent);
            // An empty label has to be skipped before its contents are read, since item 1 would
            // not exist.
            if (!glue || glue->Contents()->Count() == 0) continue;
            // Only the first item of a label is looked at, and it counts as an arrow when it is a
            // symbol. A label holding a text box drops out here.
            if (auto symbol = std::dynamic_pointer_cast<IRuzSymbol>(glue->Contents()->Item(1))) arrows.push_back(symbol);
        }
        return arrows;
    }

    // The result is null for an object whose proxy is not an annotation item, and the callers use
    // it unchecked, so pass only objects set up as one.
    std::shared_ptr<HXAnnotationItem> Proxy(const std::shared_ptr<IRuzObject>& object) {
        return std::dynamic_pointer_cast<HXAnnotationItem>(drawing.app->NewProxyFromObject(object));
    }

    std::vector<int32_t> Orientations() {
        std::vector<int32_t> orientations;
        // The order is that of the line's dependents, so originals come before copies glued on
        // later. The expected lists in the tests rely on this.
        for (const auto& arrow : GluedArrows()) orientations.push_back(Proxy(arrow)->Orientation());
        return orientations;
    }

    // Changes Connector1's flow direction, inside one transaction when asked; gives the operations of
    // the request the commit sent, each with the reference (or, for a new item, the client id) it names.
    std::string ChangeFlow(int32_t from, int32_t to, bool inTransaction, const std::function<void()>& beforeChange = {}) {
        const auto connector = QueryInterface<IHXConnector>(drawing.app->NewProxyFromObject(drawing.Item("Connector1")));
        // The old direction is set before the transaction begins, because the outcome depends on
        // both the old and the new direction and this step is only preparation.
        connector->SetFlowDirection(from);
        const auto transaction =
            inTransaction ? QueryInterface<IHXDwgTransaction>(drawing.app->NewProxyFromObject(drawing.document)) : nullptr;
        // The server's call count is taken before the change, so the requests that placed the
        // arrows are not reported as part of it.
        const int32_t calls = drawing.server.Server().CallCount();
        if (transaction) transaction->BeginUpdate();
        CConnector line;
        EXPECT_TRUE(line.Initialise(drawing.app, drawing.Item("Connector1")));
        // The hook runs after all preparation and directly before the change. A log started here
        // and a failure armed here therefore count from the same engine call.
        if (beforeChange) beforeChange();
        line.ChangeFlowDirection(to, transaction);
        if (transaction) transaction->CommitUpdate();
        // This also holds for values outside the table of directions: the connector takes the new
        // value even when its arrows are left alone.
        EXPECT_EQ(connector->FlowDirection(), to);
        std::string operations;
        for (const std::string& sent : RequestsSince(drawing.server.Server(), calls)) {
            pugi::xml_document request;
            // Parsing starts at the first angle bracket, so text in front of the XML is ignored. A
            // request with no bracket at all would make substr throw.
            request.load_string(sent.substr(sent.find('<')).c_str());
            for (pugi::xml_node operation : request.first_child().children()) {
                const pugi::xml_node element = operation.first_child();
                const std::string reference = element.attribute("ServerReference").value();
                // An item without a server reference is written as the word new, since its client
                // id differs from run to run of the helpers. A copy followed by its original gives
                // "Construct:new Modify:AR1 ", including the closing blank.
                operations += std::string(operation.name()) + ":" +
                              (reference.empty() ? "new" : reference) + " ";
            }
        }
        return operations;
    }

    // Every arrow lies on the line's east run, turned along it or, against it, half a turn more.
    void ExpectAligned() {
        for (const auto& arrow : GluedArrows()) {
            double x = 0, y = 0;
            arrow->GetOrigin(x, y);
            EXPECT_NEAR(y, 0, 1e-9) << ProxyUtilities::RUZPath(arrow);
            // The east run has angle 0, so the expected angle is 0 or half a turn. With no arrows
            // on the line this loop checks nothing, so callers also compare the list of
            // orientations.
            ExpectSameAngle(arrow->Angle(), Proxy(arrow)->Orientation() == kAgainst ? kArrowHalfTurn : 0);
        }
    }

    // Moves every arrow off the line, so that a realignment shows.
    void Displace() {
        for (const auto& arrow : GluedArrows()) {
            double x = 0, y = 0;
            arrow->GetOrigin(x, y);
            // Only the symbol moves, to y = 4; its label still targets the line, so GluedArrows
            // finds it afterwards. ExpectAligned then fails unless the change has put it back at y
            // = 0.
            arrow->SetOrigin(x, 4);
        }
    }

    // A label glued to the line that shows a text, not an arrow.
    std::shared_ptr<EngineSmartLabel> AddTextLabel() {
        const auto label = std::static_pointer_cast<EngineSmartLabel>(drawing.sheet->Add(ruzSmartLabel2d, "Tag"));
        label->AddDrawingObject(drawing.sheet->Add(ruzTextBox, "Text"));
        // The target makes the label a dependent of the line, so a change of direction comes
        // across it among the arrows' labels.
        label->AddTarget(LineString());
        return label;
    }

    // Each ArrowLine has its own drawing, server and map, so a probe can be changed and thrown
    // away without touching the drawing under test.
    ServerDrawing drawing;
};

class FlowArrowsTest : public ::testing::Test, public ArrowLine {};

TEST_F(FlowArrowsTest, TheServersArrowIsGluedOntoItsConnectorInANewLabelAlongOrAgainstTheLine) {
    Send("Construct", ArrowElement("AR1", kAgainst, 5, 1));
    Send("Construct", ArrowElement("AR2", kAlong, 10, 0));  // on a corner: just before it

    const auto arrows = GluedArrows();
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0], Arrow("AR1"));  // the map follows the symbol into its label
    // AR1 was sent at (5, 1) and lands at (5, 0). AR2 was sent exactly on the corner, where two
    // runs meet, and is held 0.0001 before it, so it takes the east run's angle of 0.
    const struct {
        double X, Y, LineAngle, Angle;
    } expected[] = {{5, 0, 0, kArrowHalfTurn}, {10 - 0.0001, 0, 0, 0}};
    for (size_t index = 0; index < arrows.size(); ++index) {
        SCOPED_TRACE(index);
        const auto glue = std::static_pointer_cast<EngineSmartLabel>(SymbolUtilities::ParentSmartLabel(arrows[index]));
        ASSERT_NE(glue, nullptr);
        EXPECT_EQ(glue->Target(1), LineString());
        const auto& set = glue->Glue();
        EXPECT_EQ(set.GlueKind, 4);
        EXPECT_EQ(set.AttachKind, 2);
        EXPECT_NEAR(set.AttachFirst.ToDouble(), expected[index].X, 1e-9);
        EXPECT_NEAR(set.AttachSecond.ToDouble(), expected[index].Y, 1e-9);
        EXPECT_NEAR(set.Origin.X, expected[index].X, 1e-9);
        EXPECT_NEAR(set.Origin.Y, expected[index].Y, 1e-9);
        // The label carries the angle of the line alone. The half turn of an arrow lying against
        // the line is found only in the symbol's own angle, checked further down.
        EXPECT_NEAR(set.Rotation, expected[index].LineAngle, 1e-9);
        EXPECT_FALSE(set.Reflected);
        EXPECT_TRUE(set.Glued);
        EXPECT_EQ(glue->LeaderCount(), 0);
        double x = 0, y = 0;
        arrows[index]->GetOrigin(x, y);
        EXPECT_NEAR(x, expected[index].X, 1e-9);
        EXPECT_NEAR(y, expected[index].Y, 1e-9);
        ExpectSameAngle(arrows[index]->Angle(), expected[index].Angle);
    }
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

TEST_F(FlowArrowsTest, AModifiedArrowKeepsItsLabelAndOnlyANewLabelTakesTheRecordsLeader) {
    const std::string leader = R"(<Leader><Point2d x="0" y="0"/><Point2d x="5" y="5"/></Leader>)";
    Send("Construct", ArrowElement("AR1", kAlong, 5, 1, leader));
    const auto glue = SymbolUtilities::ParentSmartLabel(Arrow("AR1"));
    ASSERT_NE(glue, nullptr);
    EXPECT_EQ(glue->LeaderCount(), 1);
    // Taking the leader away makes a second one visible: the Modify record below carries the same
    // leader, and the count must stay 0.
    glue->RemoveLeader(1);

    Send("Modify", ArrowElement("AR1", kAgainst, 10, 6, leader));  // now up the north run

    EXPECT_EQ(GluedArrows().size(), 1u);
    // The same label object must come back, not an equal new one, so changes made to the label
    // since it was created survive a modification.
    EXPECT_EQ(SymbolUtilities::ParentSmartLabel(Arrow("AR1")), glue);
    EXPECT_EQ(glue->LeaderCount(), 0);
    const auto& set = std::static_pointer_cast<EngineSmartLabel>(glue)->Glue();
    EXPECT_EQ(set.AttachKind, 3);  // as a changed glue is attached
    EXPECT_NEAR(set.AttachSecond.ToDouble(), 6, 1e-9);
    EXPECT_NEAR(set.Rotation, kArrowHalfTurn / 2, 1e-9);
    // The north run gives a quarter turn and lying against it adds a half, three quarters of a
    // turn in all. The comparison ignores whole turns, so -1/2 pi would pass too.
    ExpectSameAngle(Arrow("AR1")->Angle(), kArrowHalfTurn / 2 + kArrowHalfTurn);
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

TEST_F(FlowArrowsTest, AnArrowWhoseRecordCannotBeCompletedIsReportedAndLeftAsItWas) {
    PlaceArrows({kAlong});
    const auto arrow = Arrow("AR1");
    const auto loose = RuzAs<IRuzSymbol>(drawing.sheet->Add(ruzSymbol2d, "Loose"));
    // Setting the type lets Proxy give an annotation item for a symbol that no server record
    // created.
    drawing.app->InitialiseObjectAsType(loose, ProxyTypes::Arrow);
    // The context is given its application, sheet and document, which leaves the record as the
    // thing that lacks information.
    const auto context = std::make_shared<HXContext>();
    context->SetIHXApplication(drawing.app);
    context->SetSheet(drawing.sheet);
    context->SetDocument(drawing.document);
    AttachData record;
    MHXAttachData::NewAttachData(record);  // names no owner

    EXPECT_FALSE(Proxy(loose)->ProcessAttachArrow(context, record));

    EXPECT_EQ(SymbolUtilities::ParentSmartLabel(loose), nullptr);
    EXPECT_EQ(GluedArrows().size(), 1u);
    ASSERT_EQ(drawing.platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(drawing.platform.Trace().Errors()[0].Context, "ProcessAttachArrow");
    EXPECT_EQ(drawing.platform.Trace().Errors()[0].Message,
              "Insufficient attach information available to complete the attach operation");
    // The arrow already on the line must keep its label and target although another arrow's
    // attachment was refused.
    EXPECT_EQ(SymbolUtilities::ParentSmartLabel(arrow)->Target(1), LineString());
}

// Each direction change brings the line's arrows, in dependents order, to the orientations given;
// inside a transaction the commit sends the operations listed.
TEST_F(FlowArrowsTest, AChangeOfFlowDirectionTurnsDoublesOrRemovesTheArrowsByTheTable) {
    constexpr int32_t kNormal = FlowDirections::Normal, kReverse = FlowDirections::Reverse;
    constexpr int32_t kBoth = FlowDirections::Bidirectional, kUnspecified = FlowDirections::Unspecified;
    // Going to Normal or Reverse turns every arrow that way, except from Bidirectional, where
    // arrows pointing the wrong way are deleted. Going to Bidirectional gives each arrow an
    // opposite twin, unless the line was already Bidirectional. Unspecified deletes all arrows.
    // With 5 as the old value or -1 as the new one, nothing is turned or sent. Twins follow the
    // originals in After, while in Sent each Construct precedes the Modify of its original.
    const struct {
        const char* Name;
        int32_t From, To;
        std::vector<int32_t> Before, After;
        const char* Sent;
    } cases[] = {
        {"reverse to normal", kReverse, kNormal, {kAgainst, kAlong}, {kAlong, kAlong}, "Modify:AR1 Modify:AR2 "},
        {"normal to reverse", kNormal, kReverse, {kAlong, kAgainst}, {kAgainst, kAgainst}, "Modify:AR1 Modify:AR2 "},
        {"reverse to both", kReverse, kBoth, {kAgainst}, {kAgainst, kAlong}, "Construct:new Modify:AR1 "},
        {"unspecified to both", kUnspecified, kBoth, {kAlong, kAgainst}, {kAlong, kAgainst, kAgainst, kAlong},
         "Construct:new Modify:AR1 Construct:new Modify:AR2 "},
        {"both to reverse", kBoth, kReverse, {kAlong, kAgainst}, {kAgainst}, "Delete:AR1 Modify:AR2 "},
        {"both to normal", kBoth, kNormal, {kAlong, kAgainst}, {kAlong}, "Modify:AR1 Delete:AR2 "},
        {"both to both", kBoth, kBoth, {kAlong, kAgainst}, {kAlong, kAgainst}, "Modify:AR1 Modify:AR2 "},
        {"unspecified to unspecified", kUnspecified, kUnspecified, {kAlong, kAgainst}, {}, "Delete:AR1 Delete:AR2 "},
        {"no direction to reverse", 5, kReverse, {kAlong, kAgainst}, {kAlong, kAgainst}, ""},
        {"normal to no direction", kNormal, -1, {kAlong, kAgainst}, {kAlong, kAgainst}, ""},
    };
    for (const auto& c : cases) {
        // Without a transaction the arrows must end up the same, but nothing is sent.
        for (const bool inTransaction : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (inTransaction ? " in a transaction" : " alone"));
            ArrowLine line;
            line.PlaceArrows(c.Before);
            // The arrows are pushed off the line first, so even a row that keeps their
            // orientations, such as both to both, has a visible effect to check.
            line.Displace();
            const std::string sent = line.ChangeFlow(c.From, c.To, inTransaction);
            EXPECT_EQ(line.Orientations(), c.After);
            EXPECT_EQ(sent, inTransaction ? c.Sent : "");
            // A row with nothing to send also leaves the displaced arrows where they are, at y =
            // 4, so their alignment is checked only in the other rows. The listed operations serve
            // as this sign for the runs without a transaction too.
            if (c.Sent != std::string("")) line.ExpectAligned();
            // Copies wait on "_Pending" for the server only when a transaction recorded them.
            for (const auto& arrow : line.GluedArrows()) {
                const auto proxy = line.Proxy(arrow);
                // An arrow placed by the server has a reference; an empty one marks a copy made by
                // the change.
                if (!proxy->ServerId().empty()) continue;
                EXPECT_EQ(arrow->Layer() == "_Pending", inTransaction);
                EXPECT_EQ(SymbolUtilities::ParentSmartLabel(arrow)->Layer() == "_Pending", inTransaction);
            }
            for (const std::string reference : {"AR1", "AR2"})  // a deleted arrow leaves the map, recorded or not
                if (std::string(c.Sent).find("Delete:" + reference) != std::string::npos) {
                    EXPECT_EQ(line.drawing.map->Item(reference), nullptr) << reference;
                }
            EXPECT_TRUE(line.drawing.platform.Trace().Errors().empty());
        }
    }
}

// The first arrow's symbol cannot be copied: that arrow is reported and recorded nowhere, and the
// second still gets its twin. A label without an arrow is passed over.
TEST_F(FlowArrowsTest, AFailingCopyIsReportedAndTheNextArrowIsStillDoubled) {
    // The text label is added before the arrows, here and in the probe alike. Both drawings must
    // be built by the same steps, or the call counted in one would be a different call in the
    // other.
    AddTextLabel();
    PlaceArrows({kAlong, kAlong});
    int64_t firstCopy = 0;  // engine calls up to the first copy, counted on a twin drawing
    {
        ArrowLine probe;
        probe.AddTextLabel();
        probe.PlaceArrows({kAlong, kAlong});
        probe.ChangeFlow(FlowDirections::Normal, FlowDirections::Bidirectional, true,
                         [&] { probe.drawing.engine->Calls().StartMemberLog(); });
        const auto& log = probe.drawing.engine->Calls().MemberLog();
        // Adding 1 turns the position into a count that starts at 1. If the name is missing, find
        // returns the end and the result is one more than the log's length, which the next check
        // catches: 41 for a log of 40 calls.
        firstCopy = std::find(log.begin(), log.end(), "Duplicate") - log.begin() + 1;
        ASSERT_LE(firstCopy, static_cast<int64_t>(log.size()));
    }
    // The label is fetched before the change so that the same object can be recognised after it.
    const auto text = drawing.Item("Tag");

    const std::string sent = ChangeFlow(FlowDirections::Normal, FlowDirections::Bidirectional, true,
                                        [&] { drawing.engine->Calls().FailCall(firstCopy); });

    // AR1 is missing from the request altogether, neither constructed nor modified, while AR2 gets
    // both its twin and its own Modify.
    EXPECT_EQ(sent, "Construct:new Modify:AR2 ");
    // The first two are the originals in their old orientation and the last is the twin of AR2.
    EXPECT_EQ(Orientations(), (std::vector<int32_t>{kAlong, kAlong, kAgainst}));
    const auto contexts = ErrorContexts(drawing.platform.Trace());
    // The error is searched for anywhere in the list, so other errors reported on the way do not
    // fail the test.
    EXPECT_NE(std::find(contexts.begin(), contexts.end(), "DuplicateArrow"), contexts.end());
    EXPECT_EQ(drawing.Item("Tag"), text);
    EXPECT_EQ(RuzAs<IRuzSmartLabel>(text)->Contents()->Count(), 1);
}

// The engine refuses to unglue or to delete the arrow going: it stays on its line, glued, and in the
// map, where the server's later messages find it, and no delete of it is sent.
TEST_F(FlowArrowsTest, AnArrowTheEngineKeepsWhenItIsDeletedStaysGluedAndMapped) {
    // Going from Bidirectional to Reverse deletes AR1, which lies along the line, and keeps AR2.
    // Each round makes the first call of one of these names fail during that change.
    for (const char* member : {"SetGlued", "Delete"}) {
        SCOPED_TRACE(member);
        int64_t failing = 0;
        {
            ArrowLine probe;
            probe.PlaceArrows({kAlong, kAgainst});
            probe.ChangeFlow(FlowDirections::Bidirectional, FlowDirections::Reverse, true,
                             [&] { probe.drawing.engine->Calls().StartMemberLog(); });
            const auto& log = probe.drawing.engine->Calls().MemberLog();
            // As in the copy test, a name that does not occur gives a number past the end of the
            // log and stops the test in the check below.
            failing = std::find(log.begin(), log.end(), member) - log.begin() + 1;
            ASSERT_LE(failing, static_cast<int64_t>(log.size()));
        }
        ArrowLine line;
        line.PlaceArrows({kAlong, kAgainst});

        const std::string sent = line.ChangeFlow(FlowDirections::Bidirectional, FlowDirections::Reverse, true,
                                                 [&] { line.drawing.engine->Calls().FailCall(failing); });

        // The remaining arrow is still processed and sent after the failure.
        EXPECT_EQ(sent, "Modify:AR2 ");
        const auto kept = line.Arrow("AR1");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(line.GluedArrows().front(), kept);
        // The label must be glued in both rounds, whether the engine refused the ungluing or the
        // deletion.
        EXPECT_TRUE(std::dynamic_pointer_cast<EngineSmartLabel>(SymbolUtilities::ParentSmartLabel(kept))->Glue().Glued);
        // The whole list is compared, so the failure must be reported exactly once and nothing
        // else with it.
        EXPECT_EQ(ErrorContexts(line.drawing.platform.Trace()), std::vector<std::string>{"DeleteArrow"});
    }
}

// Whichever call of an arrow's copy fails, no arrow is left off its line, no copy keeps its
// original's server reference and the map names no arrow that is gone: a failing copy used to leave
// its glue hanging on nothing or carrying the original's reference.
TEST_F(FlowArrowsTest, AFailingCallWhileAnArrowIsCopiedLeavesEveryArrowOnItsLineAndMapped) {
    // The calls failed: from the copy's new glue to its symbol's move into it.
    const struct {
        int32_t From, To;
        std::vector<int32_t> Before;
        const char* Member;  // the window of calls failed starts at its first call, moved by Offset
        int64_t Offset, Calls;
    } cases[] = {
        {FlowDirections::Reverse, FlowDirections::Bidirectional, {kAgainst}, "TagDependencyObjects.Add", 0, 70}};
    // Changes the direction in a transaction with call k of the change failing (none for 0).
    const auto change = [](ArrowLine& line, int32_t from, int32_t to, int64_t k) {
        // Unlike ChangeFlow, this helper expects nothing of the connector's new direction, because
        // the failing call may prevent it from being set.
        int32_t direction = to;
        QueryInterface<IHXConnector>(line.drawing.app->NewProxyFromObject(line.drawing.Item("Connector1")))
            ->SetFlowDirection(from);
        const auto transaction =
            QueryInterface<IHXDwgTransaction>(line.drawing.app->NewProxyFromObject(line.drawing.document));
        transaction->BeginUpdate();
        CConnector pipe;
        pipe.Initialise(line.drawing.app, line.drawing.Item("Connector1"));
        if (k > 0) line.drawing.engine->Calls().FailCall(k);
        pipe.ChangeFlowDirection(direction, transaction);
        // A count that the change did not reach would otherwise strike during the commit, so the
        // failure is switched off first.
        line.drawing.engine->Calls().Disarm();
        transaction->CommitUpdate();
    };
    for (const auto& c : cases) {
        int64_t first = 0;
        {
            ArrowLine probe;
            probe.PlaceArrows(c.Before);
            probe.drawing.engine->Calls().StartMemberLog();
            change(probe, c.From, c.To, 0);
            const auto& log = probe.drawing.engine->Calls().MemberLog();
            first = std::find(log.begin(), log.end(), c.Member) - log.begin() + 1 + c.Offset;
            // The search gives a number past the end when the name is not in the log, so the
            // rounds below do not run on a meaningless start.
            ASSERT_LE(first, static_cast<int64_t>(log.size()));
        }
        for (int64_t k = first; k < first + c.Calls; ++k) {
            SCOPED_TRACE("from " + std::to_string(c.From) + " to " + std::to_string(c.To) + ", failing call " +
                         std::to_string(k));
            // Each failing call gets a new drawing, because a failure can leave arrows, labels and
            // map entries changed for the next round.
            ArrowLine line;
            line.PlaceArrows(c.Before);
            change(line, c.From, c.To, k);
            // The sheet's own objects are searched instead of GluedArrows: a label that has lost
            // its target no longer depends on the line and would be missed there. Empty labels are
            // let through, as they hold no arrow.
            for (const auto& dependent : line.drawing.sheet->HeldObjects()) {
                const auto glue = std::dynamic_pointer_cast<EngineSmartLabel>(dependent.Value);
                if (glue && glue->Contents()->Count() > 0) {
                    EXPECT_GT(glue->TargetCount(), 0) << glue->name();
                }
            }
            for (const std::string reference : {"AR1", "AR2"}) {
                const auto entry = line.drawing.map->Item(reference);
                // A reference may be absent from the map, but an entry that is present must lead
                // to an object.
                if (entry) {
                    EXPECT_NE(line.Arrow(reference), nullptr) << reference;
                }
            }
            int held = 0;
            // Each comparison adds 0 or 1. Two arrows answering to AR1 would mean that a copy
            // still carries its original's reference, and the server's next message for AR1 could
            // not tell them apart.
            for (const auto& arrow : line.GluedArrows()) held += line.Proxy(arrow)->ServerId() == "AR1";
            EXPECT_LE(held, 1);
        }
    }
}

}  // namespace
