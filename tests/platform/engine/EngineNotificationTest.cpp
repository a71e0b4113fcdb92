/*
 * Checks which events the engine sends to an advised handler, in what order, and in what state the
 * objects are at that moment. A log turns each event into a line of text, so a test makes its
 * changes and then compares the whole list; where the setup itself causes events, the log is
 * cleared first. Other tests read the links that such changes act on: connector ends, label
 * targets, dependents and the active document's selection.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

// Writes each notification as one line: "modify <name> new|changed" or "delete <name>".
class NotificationLog : public IRuzApplicationEvents {
public:
    void NotifyModify(const std::vector<RuzModifiedElement>& elements) override {
        for (const auto& element : elements)
            lines.push_back("modify " + element.Object->name() + (element.IsNew ? " new" : " changed"));
    }
    void NotifyDelete(const std::vector<std::shared_ptr<IRuzObject>>& items) override {
        // The parent is read while the event is being handled. The suffix thus proves that a
        // deletion is announced before the object is taken from its holder.
        for (const auto& item : items)
            lines.push_back("delete " + item->name() + (item->Parent() ? " (still held)" : ""));
    }
    std::vector<std::string> lines;
};

class EngineNotificationTest : public EngineFixture {
protected:
    // The handler is advised only after the base fixture has built its objects, so the log starts
    // without them. The log member is initialized before this body runs, although it is declared
    // below.
    EngineNotificationTest() { engine->Advise(log); }
    std::shared_ptr<NotificationLog> log = std::make_shared<NotificationLog>();
};

TEST_F(EngineNotificationTest, DrawingObjectsOfOpenDocumentsAnnounceEachChangeAsItHappens) {
    const auto added = sheet->Add(ruzLine2d, "Added");
    added->SetLayer("Other");
    RuzAs<IRuzGraphic>(pump)->Transform(RuzRequire(engine->GeometryServices()).CreateTransform());
    added->Delete();
    // The symbol is announced once, when the sheet makes it; handing it to the label adds no
    // second line.
    label->SetSymbol(std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Moved")));
    EXPECT_EQ(log->lines, (std::vector<std::string>{"modify Added new", "modify Added changed", "modify Pump1 changed",
                                                   "delete Added (still held)", "modify Moved new"}));

    log->lines.clear();
    document->SetStatusText("quiet");
    engine->AddDocument();
    EXPECT_TRUE(log->lines.empty()) << "documents and sheets are not drawing objects";
}

// The library tells what goes with a deleted glue or symbol only from this list: an arrow in a glue
// the user deleted would otherwise stay on the server.
TEST_F(EngineNotificationTest, ADeletionAnnouncesWhatTheObjectHoldsAtAnyDepthAfterIt) {
    const auto glue = sheet->Add(ruzSmartLabel2d, "Glue");
    const auto arrow = sheet->Add(ruzSymbol2d, "Arrow");
    arrow->Add(ruzLine2d, "Head");
    RuzAs<IRuzSmartLabel>(glue)->AddDrawingObject(arrow);
    log->lines.clear();
    glue->Delete();
    // The holder comes first, then what it holds, level by level: the glue, its arrow, the arrow's
    // line.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"delete Glue (still held)", "delete Arrow (still held)",
                                                   "delete Head (still held)"}));
}

TEST_F(EngineNotificationTest, WhatTheEngineMovesMakesOrDeletesOnItsOwnAccountIsAnnouncedToo) {
    pump->SetAngle(1);
    auto pipe = RuzAs<IRuzConnector>(connector);
    pipe->SetVertices(2, {0, 0, 4, 0}, {});
    std::shared_ptr<IRuzConnector> left, right;
    pipe->Split(2, 0, left, right);
    // Splitting makes two new connectors and deletes the old one. Both halves are announced before
    // the deletion, so a handler knows them by the time the original goes.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"modify Pump1 changed", "modify Connector1 changed", "modify Connector2 new",
                                                   "modify Connector3 new", "delete Connector1 (still held)"}));
    auto leader = sheet->AddLine(0, 0, 1, 1);
    label->AddLeader(leader);
    log->lines.clear();
    // Removing a leader from the label also deletes the line itself, as the first expected entry
    // shows.
    label->RemoveLeader(1);
    label->SetSymbol(std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "First")));
    // The argument is evaluated first, so "Second" is announced as new before the label gives up
    // "First" and deletes it.
    label->SetSymbol(std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Second")));
    EXPECT_EQ(log->lines, (std::vector<std::string>{"delete Line2 (still held)", "modify First new", "modify Second new",
                                                   "delete First (still held)"}));
}

TEST_F(EngineNotificationTest, AConnectorEndNamesItsConnectPointAndCarrierUntilTheyGo) {
    const auto point = pump->Add(ruzPoint2d, "Inlet");
    const auto ends = std::static_pointer_cast<EngineConnector>(connector);
    ends->ConnectEnd(1, std::static_pointer_cast<EngineGraphic>(point), pump);

    std::shared_ptr<IRuzObject> connectPoint;
    std::shared_ptr<IRuzObject> carrier;
    // Starts at -1 so that the 0 expected for the unconnected end must have been written by
    // GetEnd.
    int32_t number = -1;
    ends->GetEnd(0, connectPoint, number, carrier);
    EXPECT_EQ(connectPoint, nullptr);
    EXPECT_EQ(number, 0);
    ends->GetEnd(1, connectPoint, number, carrier);
    EXPECT_EQ(connectPoint, point);
    EXPECT_EQ(carrier, pump);
    EXPECT_EQ(RuzAs<IRuzGraphic>(point)->Dependents(), std::vector<std::shared_ptr<IRuzObject>>{connector});
    // Ends are numbered 0 and 1; a higher number throws.
    EXPECT_THROW(ends->GetEnd(2, connectPoint, number, carrier), AutomationError);

    // Deleting the connect point frees the end completely: the carrier is cleared too, although
    // the pump itself still exists.
    point->Delete();
    ends->GetEnd(1, connectPoint, number, carrier);
    EXPECT_EQ(connectPoint, nullptr);
    EXPECT_EQ(carrier, nullptr);
}

TEST_F(EngineNotificationTest, AGluedLabelDependsOnItsTargetsAndTheSelectionIsTheActiveDocuments) {
    label->AddTarget(body);
    // Targets are counted from 1, so this replaces the body, and the pump now lists the label as a
    // dependent.
    label->SetTarget(1, pump);
    EXPECT_EQ(RuzAs<IRuzGraphic>(pump)->Dependents(), std::vector<std::shared_ptr<IRuzObject>>{label});

    document->Selection().Add(line);
    EXPECT_EQ(engine->SelectSet()->Count(), 1);
    // The engine's selection passes the list on to the active document, where HandedOver returns
    // it in the same order.
    engine->SelectSet()->Member14({line, pump});
    EXPECT_EQ(document->Selection().HandedOver(), (std::vector<std::shared_ptr<IRuzObject>>{line, pump}));
    // The new document becomes the active one, so the engine now shows its empty selection.
    engine->AddDocument();
    EXPECT_EQ(engine->SelectSet()->Count(), 0);
}

// What hangs on a moved object follows it as the editor's labels do, and the editor lists it among
// what the command changed; a label its target's move leaves where it was is not listed.
TEST_F(EngineNotificationTest, ALabelFollowingItsTargetIsAnnouncedWithTheMove) {
    label->AddTarget(line);
    const auto shift = engine->GeometryServices()->CreateTransform();
    shift->SetTranslation(5, 5);
    RuzAs<IRuzGraphic>(line)->Transform(shift);
    EXPECT_EQ(label->Glue().Origin, (Point2{5, 5}));
    // The label that follows is announced before the line whose move caused it.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"modify Label1 changed", "modify Line1 changed"}));
    log->lines.clear();
    // A move by nothing still announces the line, but the label stays where it was and is left
    // out.
    shift->SetTranslation(0, 0);
    RuzAs<IRuzGraphic>(line)->Transform(shift);
    EXPECT_EQ(log->lines, std::vector<std::string>{"modify Line1 changed"});
}

// A handler that changes another object as it hears of one hears of both, and still reads the
// first when the second has been told.
TEST_F(EngineNotificationTest, AChangeAnnouncedWhileAHandlerReadsAnotherLeavesThatOneAlone) {
    struct Echo : IRuzApplicationEvents {
        void NotifyModify(const std::vector<RuzModifiedElement>& elements) override {
            // The flag is cleared before the layer is set, because that call comes back into this
            // method; otherwise it would recurse without end. The elements are read only
            // afterwards, so the nested event must not have touched them.
            if (std::exchange(echo, false)) line->SetLayer("Moved");
            std::string names;
            for (const auto& element : elements) names += element.Object->name() + " ";
            heard.push_back(names);
        }
        bool echo = true;
        std::shared_ptr<EngineObject> line;
        std::vector<std::string> heard;
    };
    auto echo = std::make_shared<Echo>();
    echo->line = body;
    engine->Advise(echo);
    line->SetLayer("Other");
    // The event for "Line1" arrives first but is still being handled when the one for "Body" runs
    // to its end. That is why "Body" is written down first.
    EXPECT_EQ(echo->heard, (std::vector<std::string>{"Body ", "Line1 "}));
}

}  // namespace
