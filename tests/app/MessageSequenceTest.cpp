// Server messages in the order a server that repeats itself, and a user who acts before replies
// come, send them: each server reference keeps at most one drawn object, a message delivered twice
// counts once, a split applies whole or not at all, and a user's delete made before the reply holds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annotations/AttachData.h"
#include "annotations/MHXAttachData.h"
#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/library/IHXConnector.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "core/EventHandlerSuspension.h"
#include "core/ProxyUtilities.h"
#include "tests/app/FaultScenarios.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServerDrawing.h"
#include "tests/support/XmlText.h"

namespace {

std::string SequenceLine(const std::string& reference, int32_t x2, const std::string& clientId = "") {
    const std::string client = clientId.empty() ? "" : R"( ClientId=")" + clientId + "\"";
    return R"(<AnnotationElement ServerReference=")" + reference + "\"" + client +
           R"(><SubClass><Symbol/></SubClass><Primitive><Line2d x1="0" y1="0" x2=")" + std::to_string(x2) +
           R"(" y2="2"/></Primitive></AnnotationElement>)";
}

std::string SequencePipe(const std::string& reference, int32_t fromX, int32_t toX) {
    return R"(<AnnotationElement ServerReference=")" + reference +
           R"(" Category="Process"><SubClass><Connector FlowDirection="Normal"><ConnectorStart><Point2d x=")" +
           std::to_string(fromX) + R"(" y="0"/></ConnectorStart><ConnectorEnd><Point2d x=")" + std::to_string(toX) +
           R"(" y="0"/></ConnectorEnd></Connector></SubClass></AnnotationElement>)";
}

std::string SequenceDelete(const std::string& reference) {
    return R"(<Delete><AnnotationElement ServerReference=")" + reference + R"("/></Delete>)";
}

// A valve the server draws as equipment, at (40, 40).
std::string SequenceValve(const std::string& reference) {
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Equipment" Type="Valve">)"
           R"(<Primitive><SymbolInstance SymbolReference="Valve.sym"><Transform IsReflected="False" RotationAngle="0" )"
           R"(ScaleFactor="1" ShiftX="40" ShiftY="40"/></SymbolInstance></Primitive><SubClass><EquipmentAnnotation/>)"
           R"(</SubClass></AnnotationElement>)";
}

// A flow label, loose.
std::string SequenceFlowLabel(const std::string& reference) {
    return R"(<AnnotationElement ServerReference=")" + reference +
           R"(" Category="Tags"><Primitive><SmartLabel SymbolReference="Labels\Flow.sym"><Transform IsReflected="False" )"
           R"(RotationAngle="0" ScaleFactor="1" ShiftX="5" ShiftY="5"/></SmartLabel></Primitive><SubClass><Label>)"
           R"(<Field Id="Flow" DataType="Real" Value="2"/></Label></SubClass></AnnotationElement>)";
}

// A note (a symbol of the annotation kind), loose.
std::string SequenceNote(const std::string& reference) {
    return R"(<AnnotationElement ServerReference=")" + reference +
           R"(" Category="Process"><Primitive><SymbolInstance SymbolReference="FlowArrow.sym"><Transform )"
           R"(IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="30" ShiftY="30"/></SymbolInstance>)"
           R"(</Primitive><SubClass><Symbol/></SubClass></AnnotationElement>)";
}

// The construct of the item, hung by an assembly reference that names no item.
std::string OwnerlessConstruct(std::string element) {
    element.insert(element.find('>') + 1, R"(<AssemblyReference><Attach x="40" y="40"/></AssemblyReference>)");
    return ServerDrawing::Modify("<Construct>" + element + "</Construct>");
}

std::string SequenceSplit(const std::string& pipe, const std::string& first, const std::string& second) {
    return "<ConstructConnectorBySplit>" + SequencePipe(pipe, 0, 10) + first + second + "</ConstructConnectorBySplit>";
}

std::string SequenceBatch(const std::string& elements, bool last, const std::string& drawing = "71") {
    return R"(<Document ServerReference=")" + drawing + R"(" Status="2" Incremental="1" Last=")" +
           std::string(last ? "1" : "0") + R"(" Privileges="1">)" + elements + "</Document>";
}

// The server's answer to this client, carrying these operations.
std::string ReplyTo(ServerDrawing& drawing, const std::string& operations) {
    return R"(<ModifyDoc DocumentId="71" Status="2" RequestorClientId=")" + drawing.app->Workspace()->SessionID() +
           R"(">)" + operations + "</ModifyDoc>";
}

// The requests the server received from `first` on, each as canonical XML.
std::vector<std::string> SentSince(ServerDrawing& drawing, size_t first) {
    std::vector<std::string> sent;
    const auto& requests = drawing.server.Server().Requests();
    for (size_t index = first; index < requests.size(); ++index) sent.push_back(CanonicalXml(requests[index].RequestText));
    return sent;
}

// The server reference of what the item hangs on, as it would be written back; "" when loose.
std::string HungOn(ServerDrawing& drawing, const std::string& reference) {
    const auto entry = drawing.map->Item(reference);
    const auto object = entry ? ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()) : nullptr;
    if (!object) return "(not drawn)";
    AttachData record;
    MHXAttachData::NewAttachData(record);
    return MHXAttachData::GetAssemblyRef(object, record) ? record.ServerReference : "";
}

class MessageSequenceTest : public ::testing::Test {
protected:
    std::shared_ptr<IRuzObject> Drawn(const std::string& reference) {
        const auto entry = drawing.map->Item(reference);
        return entry ? ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()) : nullptr;
    }
    int32_t Objects() { return drawing.sheet->HeldObjects().Count(); }
    std::vector<std::string> Warnings() {
        std::vector<std::string> texts;
        for (const auto& warning : drawing.platform.Trace().Warnings()) texts.push_back(warning.Text);
        return texts;
    }
    std::vector<std::string> ErrorMessages() {
        std::vector<std::string> texts;
        for (const auto& error : drawing.platform.Trace().Errors()) texts.push_back(error.Message);
        return texts;
    }

    ServerDrawing drawing;
};

// The old line would otherwise go on writing to the server as A2 while the map names another, and
// the server's delete of A2 would leave it drawn for good.
TEST_F(MessageSequenceTest, AConstructOfADrawnReferenceChangesThatObjectAndTheServersDeleteRemovesIt) {
    const auto line = Drawn("A2");
    const int32_t objects = Objects();
    drawing.Apply(ServerDrawing::Modify("<Construct>" + SequenceLine("A2", 9) + "</Construct>"));

    EXPECT_EQ(Objects(), objects);
    EXPECT_EQ(Drawn("A2"), line);
    double x = 0, y = 0;
    RuzAs<IRuzLine>(line)->GetEndPoint(x, y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "XML_IO::OnConstruct(ServerId = A2 is drawn already: the element changes it)"});

    drawing.Apply(ServerDrawing::Modify(R"(<Delete><AnnotationElement ServerReference="A2"/></Delete>)"));
    EXPECT_EQ(Objects(), objects - 1);
    EXPECT_EQ(drawing.Item("Line2"), nullptr);
    EXPECT_TRUE(ErrorMessages().empty());
}

// A retry, a push crossing a reply, a second load of the drawing begun before the first ended: each
// leaves the drawing as the message applied once did.
TEST_F(MessageSequenceTest, AMessageDeliveredTwiceCountsOnce) {
    const struct {
        const char* Name;
        std::string Message;
    } cases[] = {
        {"construct", ServerDrawing::Modify("<Construct>" + SequenceLine("A60", 3) + "</Construct>")},
        {"construct with parts",
         ServerDrawing::Modify(R"(<Construct><AnnotationElement ServerReference="A61"><SubClass><Symbol/></SubClass>)"
                               R"(<Primitive><Line2d x1="0" y1="0" x2="4" y2="4"/></Primitive><Parts>)" +
                               SequenceLine("A62", 5) + "</Parts></AnnotationElement></Construct>")},
        {"pipe", ServerDrawing::Modify("<Construct>" + SequencePipe("C60", 0, 20) + "</Construct>")},
        {"batch of a load", SequenceBatch(SequenceLine("A63", 6) + SequencePipe("C61", 1, 9), false)},
        {"split", ServerDrawing::Modify("<ConstructConnectorBySplit>" + SequencePipe("C1", 0, 10) +
                                        SequencePipe("C62", 0, 5) + SequencePipe("C63", 5, 10) +
                                        "</ConstructConnectorBySplit>")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        ServerDrawing fresh;
        fresh.Apply(each.Message);
        const std::string once = RenderTree(*fresh.sheet);
        const int32_t entries = fresh.map->Count();
        fresh.Apply(each.Message);
        EXPECT_EQ(RenderTree(*fresh.sheet), once);
        EXPECT_EQ(fresh.map->Count(), entries);
    }
}

// Refused before the pipe is deleted: a half naming another drawn item, or a half missing, would
// otherwise leave the pipe gone and the drawing holding one half or two objects of one reference.
TEST_F(MessageSequenceTest, ASplitThatCannotApplyWholeIsRefusedBeforeThePipeGoes) {
    const struct {
        const char* Name;
        std::string Halves;
        std::string Error;
    } cases[] = {
        {"half drawn already", SequencePipe("A1", 0, 5) + SequencePipe("C70", 5, 10),
         "1: Cannot find object referenced The split of C1 names A1, which is drawn already"},
        {"second half missing", SequencePipe("C70", 0, 5), "1: Cannot find object referenced The split of C1 lacks a half"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        ServerDrawing fresh;
        const std::string before = RenderTree(*fresh.sheet);
        fresh.Apply(ServerDrawing::Modify(R"(<ConstructConnectorBySplit><AnnotationElement ServerReference="C1"/>)" +
                                          each.Halves + "</ConstructConnectorBySplit>"));
        EXPECT_EQ(RenderTree(*fresh.sheet), before);
        EXPECT_NE(fresh.map->Item("C1"), nullptr);
        EXPECT_EQ(fresh.map->Item("C70"), nullptr);
        const auto errors = fresh.platform.Trace().Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Message, each.Error);
    }
}

// A server that repeats or contradicts itself: each case ends as its error says, refused whole where
// it cannot be applied whole, and is reported once.
TEST_F(MessageSequenceTest, EachContradictionEndsAsItsErrorSaysAndIsReportedOnce) {
    const std::string kindError =
        "1: The Modify request is attempting to change the type of a graphic primitive, rather than just it's attributes ";
    const std::string split = SequenceSplit("C1", SequencePipe("C62", 0, 5), SequencePipe("C63", 5, 10));
    const struct {
        const char* Name;
        std::function<void(ServerDrawing&)> Before;
        std::function<std::string(ServerDrawing&)> Message;
        std::vector<std::string> Errors;
        std::vector<std::string> Warnings;
    } cases[] = {
        {"split without halves", nullptr,
         [](ServerDrawing&) {
             return ServerDrawing::Modify("<ConstructConnectorBySplit>" + SequencePipe("C1", 0, 10) + "</ConstructConnectorBySplit>");
         },
         {"1: Cannot find object referenced The split of C1 lacks a half"}, {}},
        {"split delivered twice", [&](ServerDrawing& fresh) { fresh.Apply(ServerDrawing::Modify(split)); },
         [&](ServerDrawing&) { return ServerDrawing::Modify(split); }, {},
         {"XML_IO::OnSplit(ServerId = C1 is split already: its halves' elements change them)"}},
        {"construct of a line as a valve", nullptr,
         [](ServerDrawing&) { return ServerDrawing::Modify("<Construct>" + SequenceValve("A2") + "</Construct>"); },
         {kindError + "ServerId = A2 is drawn as another kind"}, {"XML_IO::OnConstruct(not applied: ServerId = A2, ClientId = )"}},
        {"construct of a pump as a line", nullptr,
         [](ServerDrawing&) { return ServerDrawing::Modify("<Construct>" + SequenceLine("E1", 9) + "</Construct>"); },
         {kindError + "ServerId = E1 is drawn as another kind"}, {"XML_IO::OnConstruct(not applied: ServerId = E1, ClientId = )"}},
        {"label hung on no reference", nullptr, [](ServerDrawing&) { return OwnerlessConstruct(SequenceFlowLabel("L80")); },
         {"Assembly reference has no parent"}, {"XML_IO::OnConstruct(not applied: ServerId = L80, ClientId = )"}},
        {"note hung on no reference", nullptr, [](ServerDrawing&) { return OwnerlessConstruct(SequenceNote("N80")); },
         {"Assembly reference has no parent"}, {"XML_IO::OnConstruct(not applied: ServerId = N80, ClientId = )"}},
        {"equipment hung on no reference", nullptr, [](ServerDrawing&) { return OwnerlessConstruct(SequenceValve("E80")); },
         {"Assembly reference has no parent"}, {"XML_IO::OnConstruct(not applied: ServerId = E80, ClientId = )"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        ServerDrawing fresh;
        if (each.Before) each.Before(fresh);
        const std::string message = each.Message(fresh);
        const std::string before = RenderTree(*fresh.sheet);
        const int32_t entries = fresh.map->Count();
        fresh.platform.Trace().Clear();

        fresh.Apply(message);

        EXPECT_EQ(RenderTree(*fresh.sheet), before);
        EXPECT_EQ(fresh.map->Count(), entries);
        std::vector<std::string> errors, warnings;
        for (const auto& error : fresh.platform.Trace().Errors()) errors.push_back(error.Message);
        for (const auto& warning : fresh.platform.Trace().Warnings()) warnings.push_back(warning.Text);
        EXPECT_EQ(errors, each.Errors);
        EXPECT_EQ(warnings, each.Warnings);
    }
}

// The reply gives two new lines one reference: the first takes it; the second's element is refused
// whole, named, rather than read over the first.
TEST_F(MessageSequenceTest, AReferenceTheReplyGivesTwoNewItemsGoesToTheFirstAndTheSecondIsNamed) {
    Acknowledge(drawing);
    drawing.sheet->Add(ruzLine2d, "New1");
    drawing.sheet->Add(ruzLine2d, "New2");
    EndEdit(drawing);
    drawing.server.Pump();
    drawing.engine->RaiseIdle();

    drawing.Apply(ReplyTo(drawing, "<Construct>" + SequenceLine("A50", 2, "!DOC-71!Sheet1!New1") + "</Construct><Construct>" +
                                       SequenceLine("A50", 3, "!DOC-71!Sheet1!New2") + "</Construct>"));

    EXPECT_EQ(Drawn("A50"), drawing.Item("New1"));
    double x = 0, y = 0;
    RuzAs<IRuzLine>(drawing.Item("New1"))->GetEndPoint(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(ErrorMessages(), std::vector<std::string>{"1: Cannot find object referenced ServerId = A50, ClientId = "
                                                        "!DOC-71!Sheet1!New2: the reference is another item's"});
    EXPECT_EQ(Warnings(), std::vector<std::string>{"XML_IO::OnModify(not applied: ServerId = A50, ClientId = !DOC-71!Sheet1!New2)"});
}

// The user drew a line and deleted it before the server's reply: the reply draws nothing and the
// server is asked to delete what it made; a reply without a reference made nothing to delete.
TEST_F(MessageSequenceTest, AUsersDeleteBeforeTheReplyHolds) {
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made ? "the server made it" : "the server made nothing");
        ServerDrawing fresh;
        Acknowledge(fresh);
        const auto added = fresh.sheet->Add(ruzLine2d, "New1");
        EndEdit(fresh);
        added->Delete();
        EndEdit(fresh);
        fresh.server.Pump();
        fresh.engine->RaiseIdle();
        const int32_t objects = fresh.sheet->HeldObjects().Count();
        const size_t requests = fresh.server.Server().Requests().size();

        const std::string reference = made ? "A50" : "";
        fresh.Apply(R"(<ModifyDoc DocumentId="71" Status="2" RequestorClientId=")" +
                    fresh.app->Workspace()->SessionID() + R"("><Construct>)" +
                    SequenceLine(reference, 2, "!DOC-71!Sheet1!New1") + "</Construct></ModifyDoc>");

        EXPECT_EQ(fresh.sheet->HeldObjects().Count(), objects);
        EXPECT_EQ(fresh.map->Item("A50"), nullptr);
        std::vector<std::string> sent;
        for (size_t index = requests; index < fresh.server.Server().Requests().size(); ++index)
            sent.push_back(CanonicalXml(fresh.server.Server().Requests()[index].RequestText));
        ASSERT_EQ(sent.size(), made ? 1u : 0u);
        if (made) {
            EXPECT_NE(sent[0].find(R"(<Delete><AnnotationElement ServerReference="A50"/></Delete>)"), std::string::npos);
        }
        for (const auto& error : fresh.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
        for (const auto& warning : fresh.platform.Trace().Warnings()) ADD_FAILURE() << warning.Text;
    }
}

// The user deleted an item after changing it and before the server answered the change: the answer
// (the echo of a move, a construct, a part of an item's modify) draws nothing again, the server's
// Delete that confirms the user's is quiet, and the next edit sends nothing of it.
TEST_F(MessageSequenceTest, AReplyDoesNotDrawAgainWhatTheUserDeletedSinceItsChangeWasSent) {
    const struct {
        const char* Name;
        const char* Deleted;    // the engine name of what the user deletes
        const char* Reference;  // and its server reference
        std::string Reply;      // what the server's answer carries for it
    } cases[] = {
        {"echo of the move", "Line2", "A2", "<Modify>" + SequenceLine("A2", 9, "!DOC-71!Sheet1!Line2") + "</Modify>"},
        {"construct", "Line2", "A2", "<Construct>" + SequenceLine("A2", 9) + "</Construct>"},
        {"part of a modify", "Line2", "A2",
         R"(<Modify><AnnotationElement ServerReference="A1"><SubClass><Symbol/></SubClass><Primitive>)"
         R"(<Line2d x1="0" y1="0" x2="4" y2="4"/></Primitive><Parts>)" + SequenceLine("A2", 9) + "</Parts></AnnotationElement></Modify>"},
        {"pipe", "Connector1", "C1", "<Modify>" + SequencePipe("C1", 0, 20) + "</Modify>"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        ServerDrawing fresh;
        Acknowledge(fresh);
        const auto shift = fresh.engine->GeometryServices()->CreateTransform();
        shift->SetTranslation(1, 1);
        RuzAs<IRuzGraphic>(fresh.Item(each.Deleted))->Transform(shift);
        EndEdit(fresh);
        fresh.Item(each.Deleted)->Delete();
        EndEdit(fresh);
        fresh.server.Pump();
        fresh.engine->RaiseIdle();
        const int32_t objects = fresh.sheet->HeldObjects().Count();
        const size_t requests = fresh.server.Server().Requests().size();

        fresh.Apply(ReplyTo(fresh, each.Reply));
        fresh.Apply(ReplyTo(fresh, SequenceDelete(each.Reference)));

        EXPECT_EQ(fresh.sheet->HeldObjects().Count(), objects);
        EXPECT_EQ(fresh.map->Item(each.Reference), nullptr);
        EXPECT_EQ(fresh.Item(each.Deleted), nullptr);
        RuzAs<IRuzGraphic>(fresh.Item("Line1"))->Transform(shift);
        EndEdit(fresh);
        const auto sent = SentSince(fresh, requests);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].find(std::string("\"") + each.Reference + "\""), std::string::npos) << sent[0];
        for (const auto& error : fresh.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
        for (const auto& warning : fresh.platform.Trace().Warnings()) ADD_FAILURE() << warning.Text;
    }
}

// The user deleted a new line before its reply and drew another, which the editor named as the
// first: the reply that names that path is the new line's, which takes the reference (and, moved
// meanwhile, is sent as the user has it); nothing is deleted on the server.
TEST_F(MessageSequenceTest, ADeletionBeforeTheReplyEndsWithTheObjectItWasMadeFor) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "the new line moved before the reply" : "the new line as drawn");
        ServerDrawing fresh;
        Acknowledge(fresh);
        fresh.sheet->Add(ruzLine2d, "New1");
        EndEdit(fresh);
        fresh.Item("New1")->Delete();
        EndEdit(fresh);
        const auto again = fresh.sheet->Add(ruzLine2d, "New1");
        EndEdit(fresh);
        if (moved) {
            RuzAs<IRuzLine>(again)->SetEndPoint(7, 8);
            fresh.engine->Raise([&](IRuzApplicationEvents& events) { events.NotifyModify({{again, false}}); });
            EndEdit(fresh);
        }
        fresh.server.Pump();
        fresh.engine->RaiseIdle();
        const size_t requests = fresh.server.Server().Requests().size();

        fresh.Apply(ReplyTo(fresh, "<Construct>" + SequenceLine("A50", 2, "!DOC-71!Sheet1!New1") + "</Construct>"));

        const auto entry = fresh.map->Item("A50");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(ProxyUtilities::FindRUZObject(fresh.engine, entry->ClientId()), again);
        const auto sent = SentSince(fresh, requests);
        ASSERT_EQ(sent.size(), moved ? 1u : 0u);
        if (moved) {
            EXPECT_NE(sent[0].find(R"(<Modify><AnnotationElement ServerReference="A50")"), std::string::npos) << sent[0];
            EXPECT_NE(sent[0].find(R"(x2="7")"), std::string::npos) << sent[0];
        }
        for (const auto& error : fresh.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
        for (const auto& warning : fresh.platform.Trace().Warnings()) ADD_FAILURE() << warning.Text;
    }
}

// The user moved the new line before the reply: the reply gives it its reference and leaves it
// where the user put it, and the server is sent the line as the user has it.
TEST_F(MessageSequenceTest, AUsersMoveBeforeTheReplyHolds) {
    Acknowledge(drawing);
    const auto added = drawing.sheet->Add(ruzLine2d, "New1");
    EndEdit(drawing);
    RuzAs<IRuzLine>(added)->SetEndPoint(7, 8);
    drawing.engine->Raise([&](IRuzApplicationEvents& events) { events.NotifyModify({{added, false}}); });
    EndEdit(drawing);
    drawing.server.Pump();
    drawing.engine->RaiseIdle();
    const size_t requests = drawing.server.Server().Requests().size();

    drawing.Apply(R"(<ModifyDoc DocumentId="71" Status="2" RequestorClientId=")" +
                  drawing.app->Workspace()->SessionID() + R"("><Construct>)" +
                  SequenceLine("A50", 2, "!DOC-71!Sheet1!New1") + "</Construct></ModifyDoc>");

    EXPECT_EQ(Drawn("A50"), added);
    double x = 0, y = 0;
    RuzAs<IRuzLine>(added)->GetEndPoint(x, y);
    EXPECT_EQ(std::vector<double>({x, y}), (std::vector<double>{7, 8}));
    const auto& sent = drawing.server.Server().Requests();
    ASSERT_EQ(sent.size(), requests + 1);
    const std::string request = CanonicalXml(sent.back().RequestText);
    EXPECT_NE(request.find(R"(<Modify><AnnotationElement ServerReference="A50")"), std::string::npos) << request;
    EXPECT_NE(request.find(R"(x2="7")"), std::string::npos) << request;
    EXPECT_TRUE(ErrorMessages().empty());
    EXPECT_TRUE(Warnings().empty());
}

// The user closed the drawing between two batches: the editor is not left frozen, and what the
// server still sends for it opens nothing and changes nothing, each message named once; after its
// last batch a message for it is the ordinary error again.
TEST_F(MessageSequenceTest, ADrawingClosedMidLoadRestoresTheScreenAndDropsWhatComesForIt) {
    drawing.Apply(SequenceBatch(SequenceLine("A80", 1), false, "81"));
    drawing.Apply(SequenceBatch(SequenceLine("A81", 2), false, "81"));
    const auto opened = drawing.app->GetDocumentAnnotationMap("81", "2");
    ASSERT_NE(opened, nullptr);
    ASSERT_FALSE(drawing.engine->ScreenUpdating());
    const int32_t documents = drawing.engine->Documents()->Count();

    RuzAs<IRuzDocument>(ProxyUtilities::FindRUZObject(drawing.engine, opened->ClientId()))->Close(false);
    EXPECT_TRUE(drawing.engine->ScreenUpdating());
    EXPECT_TRUE(drawing.app->EventsEnabled());

    drawing.Apply(SequenceBatch(SequenceLine("A82", 3), false, "81"));
    drawing.Apply(R"(<ModifyDoc DocumentId="81" Status="2"><Construct>)" + SequenceLine("A83", 4) + "</Construct></ModifyDoc>");
    drawing.Apply(SequenceBatch(SequenceLine("A84", 5), true, "81"));

    EXPECT_EQ(drawing.app->GetDocumentAnnotationMap("81", "2"), nullptr);
    EXPECT_EQ(drawing.engine->Documents()->Count(), documents - 1);
    EXPECT_TRUE(drawing.engine->ScreenUpdating());
    const std::string dropped =
        "CHXDwgApp::DispatchResponse: the drawing 81 2 was closed before its load ended: its message is dropped";
    EXPECT_EQ(Warnings(), (std::vector<std::string>{dropped, dropped, dropped}));
    EXPECT_TRUE(ErrorMessages().empty());

    drawing.Apply(R"(<ModifyDoc DocumentId="81" Status="2"><Construct>)" + SequenceLine("A85", 4) + "</Construct></ModifyDoc>");
    EXPECT_EQ(ErrorMessages(), std::vector<std::string>{"No document for ModifyDoc operation"});
}

// Loads side by side: screen updating stays off until the last of them ends or closes, in whatever
// order, and then comes back as it was before the first began, not simply on.
TEST_F(MessageSequenceTest, TheScreenComesBackAsItWasOnceTheLastOfTheLoadsUnderWayEnds) {
    const std::string close72 = "close 72";
    const struct {
        const char* Name;
        bool ScreenBefore;
        std::vector<std::pair<std::string, bool>> Steps;  // a message, or the close, and the screen after it
    } cases[] = {
        {"the first load to begin ends first", true,
         {{SequenceBatch("", false, "71"), false},
          {SequenceBatch("", false, "72"), false},
          {SequenceBatch("", false, "72"), false},
          {SequenceBatch("", true, "71"), false},
          {SequenceBatch("", true, "72"), true}}},
        {"the later load ends first", true,
         {{SequenceBatch("", false, "71"), false},
          {SequenceBatch("", false, "72"), false},
          {SequenceBatch("", false, "72"), false},
          {SequenceBatch("", true, "72"), false},
          {SequenceBatch("", true, "71"), true}}},
        {"a drawing closed mid-load", true,
         {{SequenceBatch("", false, "71"), false},
          {SequenceBatch("", false, "72"), false},
          {SequenceBatch("", false, "72"), false},
          {close72, false},
          {SequenceBatch("", true, "71"), true}}},
        {"off before the load", false, {{SequenceBatch("", false, "71"), false}, {SequenceBatch("", true, "71"), false}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        ServerDrawing fresh;
        fresh.engine->SetScreenUpdating(each.ScreenBefore);
        for (size_t step = 0; step < each.Steps.size(); ++step) {
            SCOPED_TRACE(step);
            const auto& [message, screenAfter] = each.Steps[step];
            if (message == close72) {
                const auto map = fresh.app->GetDocumentAnnotationMap("72", "2");
                ASSERT_NE(map, nullptr);
                RuzAs<IRuzDocument>(ProxyUtilities::FindRUZObject(fresh.engine, map->ClientId()))->Close(false);
            } else {
                fresh.Apply(message);
            }
            EXPECT_EQ(fresh.engine->ScreenUpdating(), screenAfter);
        }
        for (const auto& error : fresh.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
    }
}

// The user closed the drawing mid-load and its last batch never came (the server answered what was
// pending with errors): the user's new load of it opens it, batch by batch.
TEST_F(MessageSequenceTest, ANewLoadOfADrawingClosedMidLoadOpensIt) {
    drawing.server.Answer("DwgAppDiagram::GetDiagramSize", ServerAnswer{.ResponseText = R"(<Document ObjectCount="60"/>)"});
    drawing.server.Answer("DwgAppDiagram::OpenDiagram",
                          ServerAnswer{.ResponseText = R"(<Document ServerReference="81" Status="2" Privileges="1"/>)"});
    drawing.server.Server().Answer(TestServer::Component, "DwgAppDiagram::LoadDiagram", [](const ReceivedRequest& request) {
        const bool last = request.RequestText.find(R"(Start="50")") != std::string::npos;
        return ServerAnswer{.ResponseText = SequenceBatch(SequenceLine(last ? "A87" : "A86", 1), last, "81")};
    });
    drawing.Apply(SequenceBatch(SequenceLine("A80", 1), false, "81"));
    const auto opened = drawing.app->GetDocumentAnnotationMap("81", "2");
    ASSERT_NE(opened, nullptr);
    RuzAs<IRuzDocument>(ProxyUtilities::FindRUZObject(drawing.engine, opened->ClientId()))->Close(false);

    drawing.app->OpenDrawing(Variant(std::string("81 2 1")));
    drawing.server.Pump();
    drawing.engine->RaiseIdle();

    const auto map = drawing.app->GetDocumentAnnotationMap("81", "2");
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->Item("A86"), nullptr);
    EXPECT_NE(map->Item("A87"), nullptr);
    EXPECT_TRUE(drawing.engine->ScreenUpdating());
    EXPECT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
}

TEST_F(MessageSequenceTest, AModifyOfAnItemNeverDrawnIsReportedOnce) {
    drawing.Apply(ServerDrawing::Modify("<Modify>" + SequenceLine("A404", 1) + "</Modify>"));
    EXPECT_EQ(ErrorMessages().size(), 1u);
    EXPECT_TRUE(Warnings().empty());
}

// The server takes an owner away: what hung on it hangs on what the same message draws in its place
// (an owner drawn again under its reference, the half of a split it lies on), or stays loose, named
// with the owner, as an item a modify hangs on an item not drawn is. Nothing goes to the server.
TEST_F(MessageSequenceTest, WhatHungOnAnItemTheServerTakesAwayHangsOnWhatTakesItsPlaceOrIsNamed) {
    const std::string labelLoose = "HXLabelProxy::ReadState: the item L3 hangs on E2, which is not drawn: it stays loose";
    const std::string arrowLoose = "XML_IO::ProcessAttachArrow(the arrow F1 lies on no pipe: C2 is not drawn)";
    const struct {
        const char* Name;
        std::string Operations;
        const char* Hung;
        const char* On;  // what it hangs on afterwards
        std::vector<std::string> Warnings;
        size_t Errors = 0;  // the server's own fault in the message, reported
    } cases[] = {
        {"owner deleted", SequenceDelete("E2"), "L3", "", {labelLoose}},
        {"pipe deleted", SequenceDelete("C2"), "F1", "", {arrowLoose}},
        {"owner and its label deleted", SequenceDelete("E2") + SequenceDelete("L3"), "L3", "(not drawn)", {}},
        {"owner drawn again", SequenceDelete("E2") + "<Construct>" + SequenceValve("E2") + "</Construct>", "L3", "E2", {}},
        {"pipe drawn again", SequenceDelete("C2") + "<Construct>" + SequencePipe("C2", 0, 10) + "</Construct>", "F1", "C2", {}},
        {"split", SequenceSplit("C2", SequencePipe("C62", 0, 3), SequencePipe("C63", 3, 10)), "F1", "C63", {}},
        {"split whose other half keeps the pipe's reference",
         SequenceSplit("C2", SequencePipe("C2", 0, 3), SequencePipe("C64", 3, 10)), "F1", "C64", {}},
        {"split whose half is not drawn",
         SequenceSplit("C2", SequencePipe("C62", 0, 3),
                       std::string(R"(<AnnotationElement ServerReference="C63"><SubClass><Connector><ConnectorStart>)"
                                   R"(<Point2d x="nan" y="0"/></ConnectorStart></Connector></SubClass></AnnotationElement>)")),
         "F1", "", {"XML_IO::OnConstruct(not applied: ServerId = C63, ClientId = )", arrowLoose}, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        ServerDrawing fresh;
        const size_t requests = fresh.server.Server().Requests().size();
        fresh.Apply(ServerDrawing::Modify(each.Operations));

        EXPECT_EQ(HungOn(fresh, each.Hung), each.On);
        std::vector<std::string> warnings;
        for (const auto& warning : fresh.platform.Trace().Warnings()) warnings.push_back(warning.Text);
        EXPECT_EQ(warnings, each.Warnings);
        std::string errors;
        for (const auto& error : fresh.platform.Trace().Errors()) errors += error.Context + ": " + error.Message + "\n";
        EXPECT_EQ(fresh.platform.Trace().Errors().size(), each.Errors) << errors;
        EXPECT_EQ(fresh.server.Server().Requests().size(), requests);
    }
}

// Left loose by the server's delete, the label is the user's to move: it goes to the server loose,
// still naming the deleted item as the server's copy does (so that one drawn again under it takes
// it back), and nothing of the delete is reported as a fault.
TEST_F(MessageSequenceTest, ALabelTheServersDeleteLeftLooseIsSentLooseByTheUsersNextEdit) {
    Acknowledge(drawing);
    drawing.Apply(ServerDrawing::Modify(SequenceDelete("E2")));
    const size_t requests = drawing.server.Server().Requests().size();
    const auto shift = drawing.engine->GeometryServices()->CreateTransform();
    shift->SetTranslation(1, 1);
    RuzAs<IRuzGraphic>(Drawn("L3"))->Transform(shift);
    EndEdit(drawing);
    drawing.server.Pump();
    drawing.engine->RaiseIdle();

    const auto& sent = drawing.server.Server().Requests();
    ASSERT_EQ(sent.size(), requests + 1);
    const std::string request = CanonicalXml(sent.back().RequestText);
    EXPECT_NE(request.find(R"(<Modify><AnnotationElement ServerReference="L3")"), std::string::npos) << request;
    EXPECT_NE(request.find(R"(<AssemblyReference ServerReference="E2")"), std::string::npos) << request;
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "HXLabelProxy::ReadState: the item L3 hangs on E2, which is not drawn: it stays loose"});
    for (const auto& error : drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
}

// The server answers the user's delete and split with the same operations: the items are gone
// already, which is the server's word that the deletion holds, not a stale reference. A delete of a
// reference this drawing does not hold is still named, a second one of a confirmed deletion too.
TEST_F(MessageSequenceTest, TheServersWordOnTheUsersOwnDeleteAndSplitIsNoWarning) {
    drawing.server.Server().Answer(TestServer::Component, "DwgAppDiagram::Modify", [](const ReceivedRequest& request) {
        return ServerAnswer{.ResponseText = request.RequestText};
    });
    drawing.Apply(ServerDrawing::Modify("<Construct>" + SequencePipe("1011", 0, 10) + "</Construct>"));
    const size_t requests = drawing.server.Server().Requests().size();
    drawing.Item("Line2")->Delete();
    EndEdit(drawing);
    drawing.server.Pump();
    drawing.engine->RaiseIdle();
    const auto pipe = QueryInterface<IHXConnector>(drawing.app->NewProxyFromObject(Drawn("1011")));
    ASSERT_TRUE(pipe);
    std::shared_ptr<IHXConnector> left, right;
    std::shared_ptr<IHXObject> split;
    {
        EventHandlerSuspension splitting(*drawing.app->EventManager());
        split = pipe->DoSplit(5, 0, left, right);
    }
    const auto transaction = QueryInterface<IHXDwgTransaction>(drawing.app->NewProxyFromObject(drawing.document));
    ASSERT_TRUE(transaction && transaction->NewObjectSplit(split, left, right));
    drawing.server.Pump();
    drawing.engine->RaiseIdle();

    const auto& sent = drawing.server.Server().Requests();
    ASSERT_EQ(sent.size(), requests + 2);
    EXPECT_NE(CanonicalXml(sent[requests].RequestText).find(R"(<Delete><AnnotationElement ServerReference="A2")"),
              std::string::npos);
    EXPECT_NE(CanonicalXml(sent[requests + 1].RequestText).find("<ConstructConnectorBySplit>"), std::string::npos);
    EXPECT_EQ(drawing.map->Item("A2"), nullptr);
    EXPECT_EQ(drawing.map->Item("1011"), nullptr);
    EXPECT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
    for (const auto& error : drawing.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;

    drawing.Apply(ServerDrawing::Modify(SequenceDelete("A404") + SequenceDelete("A2")));
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"XML_IO::OnDelete(unable to find object ServerId = A404, ClientId = )",
                                                    "XML_IO::OnDelete(unable to find object ServerId = A2, ClientId = )"}));
}

}  // namespace
