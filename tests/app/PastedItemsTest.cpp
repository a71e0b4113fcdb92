/*
 * Tests what the change queue does with items that arrive in the drawing with proxies already
 * attached. A test builds objects on the sheet, gives them a kind, server id and workspace through
 * Item, then hands a chosen list to Paste, which queues them and ends the edit so that the queue
 * is worked off. The outcome is read from the recorded requests, the state of the drawing objects,
 * the messages shown and the error trace. The last test skips that path and calls SendPastedObject
 * directly. Objects left out of the list given to Paste stand for originals or owners that were
 * not pasted.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ConnectorGaps.h"
#include "tests/support/XmlText.h"

#include "tests/app/ChangeQueueFixture.h"
#include "tests/app/FaultScenarios.h"
#include "tests/support/ServerDrawing.h"
#include "core/StoredKinds.h"
#include "host/EmbeddedServer.h"
#include "platform/engine/EngineSymbol.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "xml/XmlGlue.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXConnectorFeature.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "UserServiceInclude/library/IHXPasteContext.h"
#include "foundation/automation/TextCase.h"

namespace {

// Items come into the drawing as a paste brings them: with their proxies already, so the engine
// reports them as new objects that have a proxy (event code 4).
class PastedItemsTest : public ChangeQueueTest {
protected:
    // The workspace name is read from the running session, not written as a literal, so items
    // given it belong to the workspace the application is working in.
    PastedItemsTest() { workspaceName = session->Workspace(); }

    /// The objects reported as pasted, in order, and the end of the edit.
    void Paste(const std::vector<std::shared_ptr<IRuzObject>>& objects) {
        // Building the objects may already have queued events. Clearing first leaves just the
        // listed objects to be handled, so everything a test wants reported must be in the list or
        // be reported later than this line.
        app->ChangeQueue().Events().Clear();
        // The flag says that the object already has a proxy, which is what marks it as pasted and
        // not as newly drawn.
        for (const auto& object : objects) Notify(object, true);
        EndSelectToolEdit();
    }
    // Reads the client id through a fresh proxy attached to the object, so the result is what is
    // stored with the drawing object and not a value cached in a proxy the test still holds.
    static std::string ClientIdOfRepresented(const std::shared_ptr<IRuzObject>& object) {
        HXPresentedObjectProxy represented;
        represented.Attach(object);
        return represented.ClientId();
    }
    // The test's shared pointer keeps the object in memory after it has left the drawing, so
    // deletion shows as detachment and the object can still be asked.
    static bool Deleted(const std::shared_ptr<EngineObject>& object) { return object->IsDetached(); }

    std::string workspaceName;
};

// Both labels hang on the pump and are pasted with it, so all three must come out as one request:
// a copy of the represented object, then a construct of the drawing item that names the labels as
// its parts.
TEST_F(PastedItemsTest, PastedEquipmentWithTwoLabelsSendsOneCopyOfItsObjectThenOneConstruct) {
    Item(pump, ProxyTypes::EquipmentItem, "P1", workspaceName);
    Item(label, ProxyTypes::Label, "LB1", workspaceName);
    label->AddTarget(pump);
    const auto second = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, "Label2"));
    Item(second, ProxyTypes::Label, "LB2", workspaceName);
    second->AddTarget(pump);

    Paste({pump, label, second});

    ASSERT_EQ(Requests().size(), 1u);
    // The copy goes from a server reference to a client id: server id P1 gives the source R-P1,
    // and the target is the pump's own client id followed by !Represents. The labels have no copy
    // or construct of their own, although they were reported like the pump. The copy stands before
    // the construct.
    EXPECT_EQ(WithoutKindContent(Requests()[0]),
              ModifyDoc(R"(<CopyConstructor><PresentedObjectReference ServerReference="R-P1" StartAngle="0" EndAngle="0"/>)"
                        R"(<PresentedObjectReference ClientId="!DOC-77!Sheet1!Pump1!Represents"/></CopyConstructor>)"
                        R"(<Construct><AnnotationElement ClientId="!DOC-77!Sheet1!Pump1"><Parts>)"
                        R"(<AnnotationElement ClientId="!DOC-77!Sheet1!Label1"/>)"
                        R"(<AnnotationElement ClientId="!DOC-77!Sheet1!Label2"/></Parts></AnnotationElement></Construct>)"));
    // The labels' represented objects get client ids under the labels' own paths, even though the
    // request doesn't mention these ids.
    EXPECT_EQ(ClientIdOfRepresented(label), "!DOC-77!Sheet1!Label1!Represents");
    EXPECT_EQ(ClientIdOfRepresented(second), "!DOC-77!Sheet1!Label2!Represents");
    EXPECT_EQ(pump->Layer(), "_Pending");
    EXPECT_EQ(Queue(), "");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// The location stored with an item decides whether it may stay. An item from elsewhere is removed
// from the drawing instead of being sent, and this is no error, so the trace stays empty.
TEST_F(PastedItemsTest, AnItemOfAnotherWorkspaceIsDeletedAndSendsNothing) {
    struct Case {
        std::string location;
        bool kept;
    };
    // The second case writes the session's workspace name in capitals and expects the item to be
    // kept, so the comparison must ignore case.
    for (const Case& test : {Case{"Elsewhere", false}, Case{ToUpperAscii(workspaceName), true}, Case{"", true}}) {
        SCOPED_TRACE("location " + test.location);
        // Requests pile up over the three rounds of the loop, so each round counts from its own
        // starting point: a kept item adds one, a deleted item none.
        const size_t before = Requests().size();
        const auto item = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d));
        Item(item, ProxyTypes::EquipmentItem, "E1", test.location);

        Paste({item});

        EXPECT_EQ(Deleted(item), !test.kept);
        EXPECT_EQ(Requests().size() - before, test.kept ? 1u : 0u);
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// One paste covers several clean-up rules together: gaps are closed, a sheet connector goes and
// frees the pipe end that was on it, and a connect point without a pasted owner goes with its
// symbol. What remains, the pump and the pipe, is still sent.
TEST_F(PastedItemsTest, PastedConnectorsLoseGapsAndSheetConnectorEndsSheetConnectorsAndLoneConnectPointsGo) {
    const auto sheetConnector = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Sheet1Connector"));
    Item(sheetConnector, ProxyTypes::SheetConnector, "S1", workspaceName);
    const auto socket = std::static_pointer_cast<EngineGraphic>(sheetConnector->Add(ruzPoint2d, "Socket"));
    Item(socket, ProxyTypes::ConnectorFeature, "SP1", workspaceName);
    const auto pipe = std::static_pointer_cast<EngineConnector>(connector);
    Item(pipe, ProxyTypes::Connector, "C1", workspaceName);
    pipe->SetVertices(2, {0, 0, 4, 0}, {1, 1});
    // End 1 sits on the sheet connector, which will be deleted, and end 0 below sits on the pump,
    // which stays. The pair shows that one end is released without disturbing the other.
    pipe->ConnectEnd(1, socket, sheetConnector);
    const auto inlet = std::static_pointer_cast<EngineGraphic>(pump->Add(ruzPoint2d, "Inlet"));
    Item(inlet, ProxyTypes::ConnectorFeature, "IP1", workspaceName);
    pipe->ConnectEnd(0, inlet, pump);
    // The pipe runs from x = 0 to x = 4, so these two gaps lie inside it, from 1 to 2 and from 3
    // to 4. Both must be gone afterwards.
    CutGaps(*pipe, {{1, 2}, {3, 4}});
    // The vessel gets no Item call of its own; just the point inside it does. It is nevertheless
    // expected to be deleted along with that point.
    const auto vessel = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Vessel1"));
    const auto lonePoint = vessel->Add(ruzPoint2d, "Lone");
    Item(lonePoint, ProxyTypes::ConnectorFeature, "LP1", workspaceName);
    Item(pump, ProxyTypes::EquipmentItem, "P1", workspaceName);

    // The engine reports the symbols; a connect point comes in as a member of its own.
    passes->beforePass = [&] { app->OnObjectModified(lonePoint, ruzPoint2d, true); };
    // The lone point is missing from this list because the hook above reports it just before the
    // pass. Had it been reported before this call, the clearing in Paste would have dropped it.
    Paste({pump, sheetConnector, pipe});

    EXPECT_TRUE(Deleted(sheetConnector));
    EXPECT_TRUE(Deleted(vessel));
    EXPECT_TRUE(Deleted(lonePoint));
    // The inlet is also a connect point that wasn't reported by itself, but its pump is part of
    // the paste, so it stays and travels as one of the pump's parts.
    EXPECT_FALSE(Deleted(inlet));
    EXPECT_EQ(GapsOf(*pipe), 0);
    EXPECT_EQ(EndOf(*pipe, 0).second, pump);
    EXPECT_EQ(EndOf(*pipe, 1).first, nullptr);
    EXPECT_EQ(pump->Layer(), "_Pending");
    EXPECT_EQ(pipe->Layer(), "_Pending");
    ASSERT_EQ(Requests().size(), 1u);
    // The inlet appears by client id with its full graphics and not as IP1, which makes it a new
    // point of the new pump. The pump's copy and construct come before the pipe's. The deleted
    // sheet connector and vessel leave no trace in the request.
    EXPECT_EQ(WithoutKindContent(Requests()[0]),
              CanonicalXml(ModifyDoc(R"(<CopyConstructor><PresentedObjectReference ServerReference="R-P1" StartAngle="0" EndAngle="0"/>)"
                        R"(<PresentedObjectReference ClientId="!DOC-77!Sheet1!Pump1!Represents"/></CopyConstructor>)"
                        R"(<Construct><AnnotationElement ClientId="!DOC-77!Sheet1!Pump1"><Parts>)"
                        R"(<AnnotationElement ClientId="!DOC-77!Sheet1!Pump1!Inlet"><Primitive><Style StyleName="Normal">)"
                        R"(<Colour Value="0"/><Width Value="0"/><LineStyle Name="Continuous"/></Style><Point2d x="0" y="0"/>)"
                        R"(</Primitive><SubClass><ConnectorFeature/></SubClass></AnnotationElement></Parts></AnnotationElement></Construct>)"
                        R"(<CopyConstructor><PresentedObjectReference ServerReference="R-C1" StartAngle="0" EndAngle="0"/>)"
                        R"(<PresentedObjectReference ClientId="!DOC-77!Sheet1!Connector1!Represents"/></CopyConstructor>)"
                        R"(<Construct><AnnotationElement ClientId="!DOC-77!Sheet1!Connector1"/></Construct>)")));
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
}

// Copies of two pumps and the pipe between them: the pipe must end on the copies' connect points,
// which travel new with their pumps, or the server would wire the new pipe to the old pumps.
TEST_F(PastedItemsTest, APastedPipeEndsOnThePastedConnectPointsSentWithTheirEquipment) {
    const auto outlet = std::static_pointer_cast<EngineGraphic>(pump->Add(ruzPoint2d, "Out"));
    Item(outlet, ProxyTypes::ConnectorFeature, "S-Out", workspaceName);
    const auto tank = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Tank1"));
    const auto inlet = std::static_pointer_cast<EngineGraphic>(tank->Add(ruzPoint2d, "In"));
    Item(inlet, ProxyTypes::ConnectorFeature, "S-In", workspaceName);
    Item(pump, ProxyTypes::EquipmentItem, "P1", workspaceName);
    Item(tank, ProxyTypes::EquipmentItem, "T1", workspaceName);
    const auto pipe = std::static_pointer_cast<EngineConnector>(connector);
    Item(pipe, ProxyTypes::Connector, "C1", workspaceName);
    pipe->SetVertices(2, {0, 0, 4, 0}, {1, 1});
    pipe->ConnectEnd(0, outlet, pump);
    pipe->ConnectEnd(1, inlet, tank);

    Paste({pump, tank, pipe});

    ASSERT_EQ(Requests().size(), 1u);
    const std::string sent = Requests()[0];
    // The ids are searched with their quotes, so a match means a whole attribute value and not a
    // piece of a longer name.
    for (const char* original : {"\"S-Out\"", "\"S-In\""}) EXPECT_EQ(sent.find(original), std::string::npos) << original;
    for (const char* point : {"!DOC-77!Sheet1!Pump1!Out", "!DOC-77!Sheet1!Tank1!In"}) {
        const std::string reference = std::string(R"(ClientId=")") + point + "\"";
        const size_t first = sent.find(reference);
        // This has to stop the test on failure: npos + 1 wraps to 0, and the second search below
        // would then start at the beginning and prove nothing.
        ASSERT_NE(first, std::string::npos) << point;
        // Once in its pump's parts, once at the pipe's end.
        EXPECT_NE(sent.find(reference, first + 1), std::string::npos) << point;
        // The first mention must follow an opening Parts element, so the point is introduced with
        // its equipment before the pipe refers to it.
        EXPECT_LT(sent.find("<Parts>"), first);
    }
    // The server ids given during setup, S-Out and S-In, must also be gone from the stored items,
    // or later edits would still address the originals' points.
    for (const auto& point : {outlet, inlet})
        EXPECT_EQ(QueryInterface<IHXAnnotationItem>(app->NewProxyFromObject(point))->ServerId(), "");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// What is part of another item travels only among its owner's parts: pasted without its owner, a
// label's or arrow's copy would keep speaking for the original under its reference, so it leaves the
// paste (an arrow with its glue) and the user is told once, and told that a note alone is sent as
// new. Nothing is written for it, so the drawing gets no empty request.
TEST_F(PastedItemsTest, ALabelPastedWithoutItsOwnerLeavesThePasteWithOneMessage) {
    // Each clip is a function, so its objects are created when its round begins and don't exist
    // during earlier rounds. It returns what is pasted and leaves owners and glue out.
    struct Case {
        std::string name;
        std::function<std::vector<std::shared_ptr<EngineObject>>()> clip;
    };
    Item(pump, ProxyTypes::EquipmentItem, "P1", workspaceName);
    // Glue is collected outside the cases because the paste list names just the arrow. Its
    // deletion is checked after the loop.
    std::vector<std::shared_ptr<EngineObject>> glues;
    const std::vector<Case> cases{
        {"loose label", [&] { Item(label, ProxyTypes::Label, "LB1", workspaceName); return std::vector<std::shared_ptr<EngineObject>>{label}; }},
        {"tag label on an item left behind",
         [&] {
             const auto tag = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, "Tag"));
             Item(tag, ProxyTypes::Label, "S-Tag", workspaceName);
             // The pump is the tag's target but isn't returned, so the tag arrives without its
             // owner although that owner is present in the drawing.
             tag->AddTarget(pump);
             return std::vector<std::shared_ptr<EngineObject>>{tag};
         }},
        {"two tags",
         [&] {
             std::vector<std::shared_ptr<EngineObject>> tags;
             for (const char* name : {"TagA", "TagB"}) {
                 const auto tag = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, name));
                 Item(tag, ProxyTypes::Label, std::string("S-") + name, workspaceName);
                 tag->AddTarget(pump);
                 tags.push_back(tag);
             }
             return tags;
         }},
        {"arrow on a pipe left behind",
         [&] {
             Item(connector, ProxyTypes::Connector, "C1", workspaceName);
             const auto glue = sheet->Add(ruzSmartLabel2d, "ArrowGlue");
             // The glue ties the arrow to the pipe's line. The pipe has a proxy but isn't
             // returned, so it counts as left behind.
             XML_IO::InitialiseGlue(glue, RuzAs<IRuzConnector>(connector)->LineString(), Variant(0.0), Variant(0.0),
                                    StoredKinds::kGlueToLineString, StoredKinds::kAttachAtPoint, 0, 0, 0, false);
             const auto arrow = sheet->Add(ruzSymbol2d, "Arrow");
             Item(arrow, ProxyTypes::Arrow, "S-Arrow", workspaceName);
             RuzAs<IRuzSmartLabel>(glue)->AddDrawingObject(arrow);
             glues.push_back(std::static_pointer_cast<EngineObject>(glue));
             return std::vector<std::shared_ptr<EngineObject>>{arrow};
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const size_t shown = platform.UserInterface().Messages().size();
        const auto pasted = test.clip();

        // The iterator pair selects the vector's range constructor, which converts each engine
        // object pointer to the interface pointer that Paste takes.
        Paste({pasted.begin(), pasted.end()});

        for (const auto& object : pasted) EXPECT_TRUE(Deleted(object)) << object->name();
        // Messages add up over the cases, so exactly one more than before is expected. Stopping
        // here on failure also keeps the next line from reading the last element of an empty list.
        ASSERT_EQ(platform.UserInterface().Messages().size(), shown + 1);
        EXPECT_EQ(platform.UserInterface().Messages().back().Prompt,
                  std::to_string(pasted.size()) +
                      " pasted label(s) or arrow(s) left out: each is pasted only with the item it hangs on. A note "
                      "pasted without its item is sent as a note of its own.");
    }
    for (const auto& glue : glues) EXPECT_TRUE(Deleted(glue)) << glue->name();
    EXPECT_FALSE(Deleted(pump));
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Queue(), "");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// The box is modal: a host going idle behind it may apply a server message, which sends what is
// queued first. The user is told once the pass has sent the rest of the paste and emptied the queue.
TEST_F(PastedItemsTest, TheUserIsToldOfALabelLeftOutOnlyOnceThePasteIsSent) {
    Item(pump, ProxyTypes::EquipmentItem, "P1", workspaceName);
    const auto tank = sheet->Add(ruzSymbol2d, "Tank1");
    Item(tank, ProxyTypes::EquipmentItem, "T1", workspaceName);
    Item(label, ProxyTypes::Label, "LB1", workspaceName);
    label->AddTarget(pump);
    // A snapshot taken while the message is on screen. Checking after Paste returns couldn't tell
    // whether the request went out before or after the message.
    struct Seen {
        size_t requests;
        std::string queue;
        bool handled;
    };
    std::vector<Seen> seen;
    platform.UserInterface().PushWhileMessageShown(
        [&] { seen.push_back({Requests().size(), Queue(), app->EventsEnabled()}); });

    // The tank gives the pass something to send beside the label that is left out; without it
    // there would be no request to compare the message's timing with.
    Paste({tank, label});

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].requests, 1u);
    EXPECT_EQ(seen[0].queue, "");
    // Events must be switched on again by the time the box opens, so changes made while it is up
    // are still noticed.
    EXPECT_TRUE(seen[0].handled);
    EXPECT_TRUE(Deleted(label));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// A note is a symbol of its own in the glue that hangs it: pasted without its owner it is sent as
// a new item, by its client id, never under the original's reference.
TEST_F(PastedItemsTest, ANotePastedWithoutItsOwnerIsSentAsNew) {
    Item(pump, ProxyTypes::EquipmentItem, "P1", workspaceName);
    const auto glue = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, "NoteGlue"));
    glue->AddTarget(pump);
    const auto note = sheet->Add(ruzSymbol2d, "Note");
    Item(note, ProxyTypes::AnnotationItem, "S-Note", workspaceName);
    // Adding the note to the glue puts it under the glue in the drawing, which is why its client
    // id below runs through NoteGlue to Note.
    glue->AddDrawingObject(note);

    Paste({note});

    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].find("S-Note"), std::string::npos) << Requests()[0];
    // The searched text stops after the client id, so it fixes how the note is identified and
    // leaves the rest of the element open.
    EXPECT_NE(Requests()[0].find(R"(<Construct><AnnotationElement ClientId="!DOC-77!Sheet1!NoteGlue!Note")"), std::string::npos)
        << Requests()[0];
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// Only copying reaches the server from the change queue; the other paste types are refused.
TEST_F(PastedItemsTest, SendPastedObjectRefusesCloneAndLinkAndSendsNothing) {
    const auto proxy = Item(pump, ProxyTypes::EquipmentItem, "P1", workspaceName);
    const auto transaction = QueryInterface<IHXDwgTransaction>(app->NewProxyFromObject(document));
    // The queue is called directly with a transaction made from the document, because Paste offers
    // no way to choose the paste type.
    app->ChangeQueue().SendPastedObject(transaction, proxy, PasteTypes::Clone);
    app->ChangeQueue().SendPastedObject(transaction, proxy, PasteTypes::Link);

    EXPECT_TRUE(Requests().empty());
    ASSERT_EQ(platform.Trace().Errors().size(), 2u);
    // The reports are expected in the order of the two calls. Number and context are the same for
    // both, so the message text tells which type was refused.
    for (const auto& [report, text] : {std::pair{platform.Trace().Errors()[0], "ePasteClone not supported"},
                                       std::pair{platform.Trace().Errors()[1], "ePasteLink not supported"}}) {
        EXPECT_EQ(report.Number, 999);
        EXPECT_EQ(report.Message, text);
        EXPECT_EQ(report.Context, "CHXDwgApp::SendPastedObject");
    }
    // A refused call must leave the pump untouched: no client id is given to its represented
    // object, unlike after a copy.
    EXPECT_EQ(ClientIdOfRepresented(pump), "");
}

}  // namespace
