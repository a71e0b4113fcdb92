/*
 * Tests the server double that answers drawing transactions in-process and keeps the drawing they
 * change. EchoTransaction turns a request into its reply by giving new items references;
 * ServedDrawing holds the items, applies transactions that already carry references and serves the
 * result whole, in batches or by item. EmbeddedServer joins the two: a request passed to Receive
 * is answered and, unless it is refused, applied to the drawing it shares with the test. The tests
 * therefore compare either reply texts or what the drawing serves afterwards.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "UserServiceInclude/library/HXNames.h"

#include "host/EmbeddedServer.h"
#include "host/ServedDrawing.h"
#include "tests/support/XmlText.h"

namespace {

// New parts are made with their item, whether it is new or changed.
TEST(EmbeddedServerTest, AnEchoedTransactionGivesEachNewItemAReferenceBesideItsClientId) {
    // The counter is passed by reference and holds the next free reference, so it carries on from
    // one transaction to the next.
    long long next = 7;
    const std::string reply = EmbeddedServer::EchoTransaction(
        R"(<ModifyDoc RequestorClientId="S1" DocumentId="D1" Status="1">)"
        R"(<Construct><AnnotationElement ClientId="!D!Sheet1!A" Category="C"><Parts>)"
        R"(<AnnotationElement ClientId="!D!Sheet1!G!P"><Parts><AnnotationElement ClientId="!D!Sheet1!T"/></Parts>)"
        R"(</AnnotationElement></Parts></AnnotationElement></Construct>)"
        R"(<Modify><AnnotationElement ServerReference="5"><Parts><AnnotationElement ServerReference="3"/>)"
        R"(<AnnotationElement ClientId="!D!Sheet1!N"/></Parts></AnnotationElement></Modify>)"
        R"(<Construct><AnnotationElement ClientId="!D!Sheet1!B"/></Construct>)"
        R"(<Delete><AnnotationElement ServerReference="6"/></Delete></ModifyDoc>)",
        next);
    // Numbers are given in document order, an item before its parts: A gets 7, P 8, T 9, N 10 and
    // B 11. Elements that came with a reference (5, 3 and 6) keep it and use up no number.
    EXPECT_EQ(CanonicalXml(reply),
              CanonicalXml(R"(<ModifyDoc RequestorClientId="S1" DocumentId="D1" Status="1">)"
                           R"(<Construct><AnnotationElement ClientId="!D!Sheet1!A" ServerReference="7" Category="C"><Parts>)"
                           R"(<AnnotationElement ClientId="!D!Sheet1!G!P" ServerReference="8"><Parts>)"
                           R"(<AnnotationElement ClientId="!D!Sheet1!T" ServerReference="9"/></Parts>)"
                           R"(</AnnotationElement></Parts></AnnotationElement></Construct>)"
                           R"(<Modify><AnnotationElement ServerReference="5"><Parts><AnnotationElement ServerReference="3"/>)"
                           R"(<AnnotationElement ClientId="!D!Sheet1!N" ServerReference="10"/></Parts></AnnotationElement></Modify>)"
                           R"(<Construct><AnnotationElement ClientId="!D!Sheet1!B" ServerReference="11"/></Construct>)"
                           R"(<Delete><AnnotationElement ServerReference="6"/></Delete></ModifyDoc>)"));
    // Five new elements starting from 7 leave 12 as the next free number.
    EXPECT_EQ(next, 12);
}

// A change naming a new item of the same transaction by its client id alone is answered with the
// reference the item was given; a client id the transaction did not construct stays as it came.
TEST(EmbeddedServerTest, AClientIdNamedAfterItsConstructIsAnsweredWithItsNewReference) {
    long long next = 7;
    const std::string reply = EmbeddedServer::EchoTransaction(
        R"(<ModifyDoc><ConstructConnectorBySplit><AnnotationElement ServerReference="4"/>)"
        R"(<AnnotationElement ClientId="!D!Sheet1!L"/><AnnotationElement ClientId="!D!Sheet1!R"/></ConstructConnectorBySplit>)"
        R"(<Modify><AnnotationElement ServerReference="5"><AssemblyReference ClientId="!D!Sheet1!R" ServerReference=""/>)"
        R"(</AnnotationElement><AnnotationElement ServerReference="6"><AssemblyReference ClientId="!D!Sheet1!X"/>)"
        R"(</AnnotationElement></Modify></ModifyDoc>)",
        next);
    // The split pipe already has reference 4, so its halves L and R get 7 and 8. The later mention
    // of R has its empty reference filled with 8, while X, which nothing here constructs, gains no
    // attribute at all.
    EXPECT_EQ(CanonicalXml(reply),
              CanonicalXml(R"(<ModifyDoc><ConstructConnectorBySplit><AnnotationElement ServerReference="4"/>)"
                           R"(<AnnotationElement ClientId="!D!Sheet1!L" ServerReference="7"/>)"
                           R"(<AnnotationElement ClientId="!D!Sheet1!R" ServerReference="8"/></ConstructConnectorBySplit>)"
                           R"(<Modify><AnnotationElement ServerReference="5"><AssemblyReference ClientId="!D!Sheet1!R" ServerReference="8"/>)"
                           R"(</AnnotationElement><AnnotationElement ServerReference="6"><AssemblyReference ClientId="!D!Sheet1!X"/>)"
                           R"(</AnnotationElement></Modify></ModifyDoc>)"));
}

// A paste copies the represented objects of the items it pastes, then constructs the items: the
// server answers with the items' constructs alone, each naming the copy it represents by the
// reference the copy was given.
TEST(EmbeddedServerTest, ACopiedRepresentedObjectIsAnsweredInTheConstructOfItsItem) {
    // Both ways of copying must be answered alike, so the expected reply does not depend on the
    // name.
    for (const char* copy : {"CopyConstructor", "CloneConstructor"}) {
        SCOPED_TRACE(copy);
        long long next = 7;
        const std::string reply = EmbeddedServer::EchoTransaction(
            std::string(R"(<ModifyDoc DocumentId="D1" Status="1"><)") + copy +
                R"(><PresentedObjectReference ServerReference="R-P1"/>)"
                R"(<PresentedObjectReference ClientId="!D!Sheet1!P!Represents"/></)" + copy +
                R"(><Construct><AnnotationElement ClientId="!D!Sheet1!P"><PresentedObjectReference )"
                R"(ClientId="!D!Sheet1!P!Represents"/></AnnotationElement></Construct></ModifyDoc>)",
            next);
        // The copy comes first in the request and takes 7, which leaves 8 for the item. The copy's
        // own block is dropped from the reply, so the reference inside the item's construct is the
        // one place where the client can learn of 7.
        EXPECT_EQ(CanonicalXml(reply),
                  CanonicalXml(R"(<ModifyDoc DocumentId="D1" Status="1"><Construct><AnnotationElement )"
                               R"(ClientId="!D!Sheet1!P" ServerReference="8"><PresentedObjectReference )"
                               R"(ClientId="!D!Sheet1!P!Represents" ServerReference="7"/></AnnotationElement>)"
                               R"(</Construct></ModifyDoc>)"));
    }
}

TEST(EmbeddedServerTest, BatchesAreSlicesMarkedIncrementalAndLastOnlyAtTheEnd) {
    // Without the symbol library this drawing has five items: three lines, then two that have no
    // line of their own.
    const ServedDrawing drawing = ServedDrawing::Generated(3, false);
    const std::string head = R"(<Document ServerReference="100" Status="1" Name="Generated drawing of 3 lines" )"
                             R"(Privileges="1" SheetSizeOption="IsoA3Wide")";
    // The second line: references count up from 100001 and each line lies 2 below or above the one
    // before it, so 100002 has y 2 and 100003 has y 4.
    const std::string line = R"(<AnnotationElement ServerReference="100002" Category="Process"><Primitive>)"
                             R"(<Line2d x1="0" y1="2" x2="20" y2="2"/></Primitive><SubClass/></AnnotationElement>)";
    EXPECT_EQ(CanonicalXml(drawing.Empty()), CanonicalXml(head + "/>"));
    // The first argument is the number of items to skip and the second the most to send. Skipping
    // one and sending one gives the second line alone, with more still to come.
    EXPECT_EQ(CanonicalXml(drawing.Batch(1, 1)), CanonicalXml(head + R"( Incremental="1" Last="0">)" + line + "</Document>"));
    // Fewer than 50 items are left after the first two, so the slice is cut short and marked as
    // the last.
    EXPECT_EQ(CanonicalXml(drawing.Batch(2, 50)).find(R"(Last="1")") != std::string::npos, true);
    // Skipping all five items is no error: the batch is empty but still marked last, so a client
    // that asks once too often can stop.
    EXPECT_EQ(CanonicalXml(drawing.Batch(5, 50)), CanonicalXml(head + R"( Incremental="1" Last="1"/>)"));

    // With the symbol library, the lines are followed by one item of each equipment kind and a note
    // hung on the pump; then come the two pipes, the arrow on the bent one (numbered after the note),
    // and, numbered after the three connect points, tag labels on the pump and the bent pipe and the
    // straight pipe's two arrows.
    const ServedDrawing equipped = ServedDrawing::Generated(3, true);
    // References run up to 100017, but three of those numbers belong to connect points, which are
    // not counted as items, leaving 17 - 3 = 14.
    EXPECT_EQ(equipped.ItemCount(), 14u);
    EXPECT_NE(equipped.Item("100004")->find("<EquipmentAnnotation/>"), std::string::npos);
    EXPECT_NE(equipped.Item("100005")->find("<HoldCloud/>"), std::string::npos);
    EXPECT_NE(equipped.Item("100006")->find("<SheetConnector/>"), std::string::npos);
    EXPECT_NE(equipped.Item("100007")->find(R"(<AssemblyReference ServerReference="100004">)"), std::string::npos);
    EXPECT_NE(equipped.Item("100008")->find(R"(<Arrow Orientation="Positive"/>)"), std::string::npos);
    // The arrow is numbered before the pipe it hangs on, so a reference may point to an item with
    // a higher number.
    EXPECT_NE(equipped.Item("100008")->find(R"(<AssemblyReference ServerReference="100009">)"), std::string::npos);
    EXPECT_NE(equipped.Item("100017")->find(R"(<Arrow Orientation="Negative"/>)"), std::string::npos);
    EXPECT_NE(equipped.Item("100009")->find("<IntermediatePoints>"), std::string::npos);
    EXPECT_NE(equipped.Item("100010")->find(R"(<Connector FlowDirection="Bidirectional">)"), std::string::npos);
    EXPECT_NE(equipped.Item("100014")->find(R"(<AssemblyReference ServerReference="100004"/>)"), std::string::npos);
    EXPECT_NE(equipped.Item("100015")->find(R"(<AssemblyReference ServerReference="100009"/>)"), std::string::npos);
}

// Reads a served drawing's items back as "reference:y1" pairs, in the order they are served.
std::string Lines(const ServedDrawing& drawing) {
    pugi::xml_document document;
    document.load_string(drawing.Whole().c_str());
    std::string lines;
    // In pugixml a missing child or attribute reads as empty, so an item without a line is listed
    // as its reference and a bare colon, as in "100004:".
    for (const pugi::xml_node item : document.document_element().children())
        lines += std::string(item.attribute("ServerReference").value()) + ":" +
                 item.child("Primitive").child("Line2d").attribute("y1").value() + " ";
    return lines;
}

TEST(EmbeddedServerTest, ItServesTheDrawingAsTheAcceptedTransactionsLeftItAndNotTheRefusedOnes) {
    const auto drawing = std::make_shared<ServedDrawing>(ServedDrawing::Generated(3, false));
    // A stream without a buffer discards what is written, which keeps the transcript out of the
    // test's output. It is declared before the server so that it outlives it.
    std::ostream dropped(nullptr);
    EmbeddedServer server(HX_HOST_DATA "/configuration.xml", drawing, std::make_shared<ServerTranscript>(dropped, ""));
    // Sends the operations through the double as a drawing call, so each one passes through the
    // answering, the refusing and the applying, unlike the tests that call Apply directly.
    const auto transaction = [&](const std::string& operations) {
        return server.Double()->Receive(ReceivedRequest{.Component = HXNames::ServerComponent,
                                                        .Method = "DwgAppDiagram::Modify",
                                                        .DrawingCall = true,
                                                        .RequestText = R"(<ModifyDoc DocumentId="100" Status="1">)" +
                                                                       operations + "</ModifyDoc>"});
    };
    const std::string moved = R"(<AnnotationElement ServerReference="100002"><Primitive><Line2d x1="0" y1="9" )"
                              R"(x2="1" y2="9"/></Primitive></AnnotationElement>)";
    // One transaction holds a construct, a change and a delete, to show that all three reach the
    // drawing.
    transaction(R"(<Construct><AnnotationElement ClientId="!D!Sheet1!New"><Primitive><Line2d x1="0" y1="7" x2="1" )"
                R"(y2="7"/></Primitive></AnnotationElement></Construct><Modify>)" + moved +
                R"(</Modify><Delete><AnnotationElement ServerReference="100001"/></Delete>)");
    // 100001 is gone, 100002 has its new y of 9 but keeps its place, and the new item comes last
    // under 900001, the first reference this server gives out.
    EXPECT_EQ(Lines(*drawing), "100002:9 100003:4 100004: 100005: 900001:7 ");
    // The client's own id serves to match the reply and is not stored with the item.
    EXPECT_EQ(drawing->Item("900001")->find("ClientId"), std::string::npos);

    // Arms a refusal for one transaction. The answer has to carry the error, and the delete it
    // refused must leave the drawing untouched.
    server.RefuseNextTransaction(1, "Deadlock");
    const ServerAnswer refused = transaction(R"(<Delete><AnnotationElement ServerReference="100002"/></Delete>)");
    EXPECT_EQ(refused.Status, DataServiceCallStatus::Error);
    EXPECT_EQ(refused.ErrorText, "Deadlock");
    EXPECT_TRUE(server.Double()->Requests().back().Refused);
    EXPECT_EQ(Lines(*drawing), "100002:9 100003:4 100004: 100005: 900001:7 ");

    // The same delete sent again is accepted, which shows that the refusal was used up and that
    // 100002 was still there to remove.
    transaction(R"(<Delete><AnnotationElement ServerReference="100002"/></Delete>)");
    EXPECT_EQ(Lines(*drawing), "100003:4 100004: 100005: 900001:7 ");
    EXPECT_FALSE(server.Double()->Requests().back().Refused);
}

// A pipe sent with the arrow it carries in its Parts changes the arrow the server keeps on its own,
// which a re-load would otherwise draw twice; a part the server has no item for stays a part.
TEST(EmbeddedServerTest, AnItemSentInAnothersPartsChangesItsOwnElementAndIsServedOnce) {
    ServedDrawing drawing = ServedDrawing::Generated(1, false);
    const size_t items = drawing.ItemCount();
    // Item 7 is made as an item of its own first, so that the next transaction can meet it again
    // as a part.
    drawing.Apply(R"(<ModifyDoc><Construct><AnnotationElement ServerReference="7" Category="Process"/></Construct></ModifyDoc>)");
    // The parts sent are one the drawing knows as an item, 7, and one it does not, 8.
    drawing.Apply(R"(<ModifyDoc><Modify><AnnotationElement ServerReference="100001"><Parts>)"
                  R"(<AnnotationElement ServerReference="7" Category="Moved"/><AnnotationElement ServerReference="8"/>)"
                  R"(</Parts></AnnotationElement></Modify></ModifyDoc>)");
    // The version sent among the parts replaces the item's own element, Category included.
    EXPECT_EQ(drawing.Item("7"), R"(<AnnotationElement ServerReference="7" Category="Moved"/>)");
    // 7 has been taken out of the parts and 8 left in. The line itself was sent with nothing else,
    // and nothing of its former content remains: a change replaces the element and does not merge
    // into it.
    EXPECT_EQ(drawing.Item("100001"),
              R"(<AnnotationElement ServerReference="100001"><Parts><AnnotationElement ServerReference="8"/></Parts></AnnotationElement>)");
    // The one extra item is 7; part 8 lives inside 100001 and is not counted.
    EXPECT_EQ(drawing.ItemCount(), items + 1);
}

// A part changed on its own (a connect point of the pump, a point inside it) changes where it is,
// inside its item, and is served once; deleted on its own, it is served no more. The item read
// back holds every change of the transaction, its own and its parts', in the order sent.
TEST(EmbeddedServerTest, APartChangedOnItsOwnChangesInsideItsItemAndIsServedOnce) {
    // The pump, 6, holds the connect points 13 and 14, and 13 holds 21 in turn, which makes three
    // parts over two levels.
    const std::string pump =
        R"(<AnnotationElement ServerReference="6" Category="Equipment"><Parts>)"
        R"(<AnnotationElement ServerReference="13"><Primitive><Point2d x="60" y="12"/></Primitive><Parts>)"
        R"(<AnnotationElement ServerReference="21" Category="Tags"/></Parts></AnnotationElement>)"
        R"(<AnnotationElement ServerReference="14"><Primitive><Point2d x="70" y="22"/></Primitive></AnnotationElement>)"
        R"(</Parts></AnnotationElement>)";
    // The cases turn on one rule: an element sent without Parts keeps those it had, and one sent
    // with Parts has them replaced by that list. So the third case still has 14 after the pump
    // moved, while in the fourth the list of 14 and 15 drops 13, and deleting 14 leaves 15.
    const struct {
        const char* name;
        std::string changes;
        std::string served;  // the pump as served afterwards
        // Deleting a part takes its inner parts along: without 13 there is no 21 either, and the
        // count falls from 3 to 1.
        size_t parts;        // its parts, at any depth
    } cases[] = {
        {"a part moved",
         R"(<Modify><AnnotationElement ServerReference="14" ClientId="!D!P"><Primitive><Point2d x="1" y="2"/></Primitive>)"
         R"(</AnnotationElement></Modify>)",
         R"(<AnnotationElement ServerReference="6" Category="Equipment"><Parts>)"
         R"(<AnnotationElement ServerReference="13"><Primitive><Point2d x="60" y="12"/></Primitive><Parts>)"
         R"(<AnnotationElement ServerReference="21" Category="Tags"/></Parts></AnnotationElement>)"
         R"(<AnnotationElement ServerReference="14"><Primitive><Point2d x="1" y="2"/></Primitive></AnnotationElement>)"
         R"(</Parts></AnnotationElement>)",
         3},
        {"a part sent without its own parts keeps them, one inside it changed too",
         R"(<Modify><AnnotationElement ServerReference="13"><Primitive><Point2d x="3" y="4"/></Primitive></AnnotationElement>)"
         R"(<AnnotationElement ServerReference="21" Category="Moved"/></Modify>)",
         R"(<AnnotationElement ServerReference="6" Category="Equipment"><Parts>)"
         R"(<AnnotationElement ServerReference="13"><Primitive><Point2d x="3" y="4"/></Primitive><Parts>)"
         R"(<AnnotationElement ServerReference="21" Category="Moved"/></Parts></AnnotationElement>)"
         R"(<AnnotationElement ServerReference="14"><Primitive><Point2d x="70" y="22"/></Primitive></AnnotationElement>)"
         R"(</Parts></AnnotationElement>)",
         3},
        {"a part deleted, then the item moved",
         R"(<Delete><AnnotationElement ServerReference="13"/></Delete><Modify><AnnotationElement ServerReference="6")"
         R"( Category="Moved"/></Modify>)",
         R"(<AnnotationElement ServerReference="6" Category="Moved"><Parts>)"
         R"(<AnnotationElement ServerReference="14"><Primitive><Point2d x="70" y="22"/></Primitive></AnnotationElement>)"
         R"(</Parts></AnnotationElement>)",
         1},
        {"the item moved with its parts, then a part deleted",
         R"(<Modify><AnnotationElement ServerReference="6" Category="Moved"><Parts><AnnotationElement ServerReference="14"/>)"
         R"(<AnnotationElement ServerReference="15"/></Parts></AnnotationElement></Modify>)"
         R"(<Delete><AnnotationElement ServerReference="14"/></Delete>)",
         R"(<AnnotationElement ServerReference="6" Category="Moved"><Parts><AnnotationElement ServerReference="15"/>)"
         R"(</Parts></AnnotationElement>)",
         1},
    };
    for (const auto& c : cases) {
        ServedDrawing drawing = ServedDrawing::Generated(1, false);
        // Each case starts from a new drawing with the pump just added, so no case sees the
        // changes of another.
        drawing.Apply("<ModifyDoc><Construct>" + pump + "</Construct></ModifyDoc>");
        // Counted with the pump already in, because none of the changes below may add or remove an
        // item.
        const size_t items = drawing.ItemCount();
        drawing.Apply("<ModifyDoc>" + c.changes + "</ModifyDoc>");
        EXPECT_EQ(drawing.Item("6"), c.served) << c.name;
        EXPECT_EQ(drawing.ItemCount(), items) << c.name;
        // Asking for a part by its reference finds nothing, even while the pump holds it;
        // otherwise it would be served a second time beside the pump.
        EXPECT_FALSE(drawing.Item("13")) << c.name;
        EXPECT_FALSE(drawing.Item("14")) << c.name;
        // The generated items have no parts themselves, so the difference between the two counts
        // is the pump's parts alone.
        EXPECT_EQ(drawing.ItemCountWithParts(), items + c.parts) << c.name;
    }
}

// What the pump's connect point says of the pipe ending on it: "pipe side", "" for none; "(no
// part)" when the pump does not hold it.
std::string PipeOnPoint(const ServedDrawing& drawing, const std::string& point) {
    // If the pump is not there, an empty text is parsed, the loop finds no parts and the answer is
    // "(no part)".
    pugi::xml_document pump;
    pump.load_string(drawing.Item("6").value_or("").c_str());
    for (const pugi::xml_node part : pump.document_element().child("Parts").children())
        if (point == part.attribute("ServerReference").value()) {
            // A point without the SubClass or the feature gives an empty node here, whose
            // attributes read as empty, so it counts as a point with no pipe.
            const pugi::xml_node feature = part.child("SubClass").child("ConnectorFeature");
            const std::string pipe = feature.attribute("ConnectorReference").value();
            return pipe.empty() ? "" : pipe + " " + feature.attribute("Side").value();
        }
    return "(no part)";
}

// A connect point names the pipe that ends on it and the side, as a server keeps them, whichever
// change of the pipe's moves its end; a new connect point is a part of the item it hangs on; what
// is kept names items by their references alone, the client's ids gone with the reply.
TEST(EmbeddedServerTest, AConnectPointNamesThePipeEndingOnIt) {
    // Point 13 starts out naming pipe 11, which is constructed with its end on it, so the two
    // sides agree before any case changes them.
    const std::string point = R"(<SubClass><ConnectorFeature Definition="Inlet" ConnectorReference="11" Side="End"/></SubClass>)";
    const std::string pump = R"(<AnnotationElement ServerReference="6" Category="Equipment"><Parts>)"
                             R"(<AnnotationElement ServerReference="13"><AssemblyReference ServerReference="6"/>)" + point +
                             R"(</AnnotationElement><AnnotationElement ServerReference="14"><AssemblyReference ServerReference="6"/>)"
                             R"(<SubClass><ConnectorFeature Definition="Outlet"/></SubClass></AnnotationElement></Parts></AnnotationElement>)";
    // Builds a pipe with the given ends. An empty text makes one without ends, which is enough for
    // the pipe being split because it is about to go.
    const auto pipe = [](const std::string& reference, const std::string& ends) {
        return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Process"><SubClass><Connector>)" + ends +
               "</Connector></SubClass></AnnotationElement>";
    };
    const std::string freeStart = R"(<ConnectorStart><Point2d x="0" y="0"/></ConnectorStart>)";
    // The client id is included on purpose: the stored drawing must not contain it, which is
    // checked for every case.
    const auto endOn = [](const std::string& point) {
        return R"(<ConnectorEnd><ConnectorPointRef ServerReference=")" + point + R"(" ClientId="!D!P" x="60" y="12"/></ConnectorEnd>)";
    };
    // After the split, 32 is the half that ends on 13, so the point changes from 11 to 32; after a
    // delete it names no pipe. When the pump is sent again listing 13 alone, 14 goes, but 13 still
    // names 11 although the text sent does not, because pipe 11 itself still ends there.
    const struct {
        const char* name;
        std::string changes;
        // What each of the three points should say afterwards, in the form PipeOnPoint returns; 41
        // exists in the last case alone.
        std::string on13, on14, on41;
    } cases[] = {
        {"split", "<ConstructConnectorBySplit>" + pipe("11", "") + pipe("31", freeStart + R"(<ConnectorEnd><Point2d x="5" y="0"/></ConnectorEnd>)") +
                      pipe("32", R"(<ConnectorStart><Point2d x="5" y="0"/></ConnectorStart>)" + endOn("13")) + "</ConstructConnectorBySplit>",
         "32 End", "", "(no part)"},
        {"deleted", R"(<Delete><AnnotationElement ServerReference="11"/></Delete>)", "", "", "(no part)"},
        {"the pump sent again with its parts, which the client writes without their pipes",
         R"(<Modify><AnnotationElement ServerReference="6" Category="Equipment"><Parts><AnnotationElement ServerReference="13">)"
         R"(<SubClass><ConnectorFeature Definition="Inlet"/></SubClass></AnnotationElement></Parts></AnnotationElement></Modify>)",
         "11 End", "(no part)", "(no part)"},
        {"moved onto another point", "<Modify>" + pipe("11", freeStart + endOn("14")) + "</Modify>", "", "11 End", "(no part)"},
        {"moved onto a new point",
         R"(<Construct><AnnotationElement ServerReference="41" ClientId="!D!New"><AssemblyReference ServerReference="6" ClientId="!D!Pump"/>)"
         R"(<SubClass><ConnectorFeature Definition="Inlet"/></SubClass></AnnotationElement></Construct>)"
         "<Modify>" + pipe("11", freeStart + endOn("41")) + "</Modify>",
         "", "", "11 End"},
    };
    for (const auto& c : cases) {
        ServedDrawing drawing = ServedDrawing::Generated(1, false);
        // Pump and pipe arrive together, with 14 free and 13 taken, so a move from one to the
        // other shows both the clearing and the setting.
        drawing.Apply("<ModifyDoc><Construct>" + pump + pipe("11", freeStart + endOn("13")) + "</Construct></ModifyDoc>");
        const size_t items = drawing.ItemCount();
        drawing.Apply("<ModifyDoc>" + c.changes + "</ModifyDoc>");
        EXPECT_EQ(PipeOnPoint(drawing, "13"), c.on13) << c.name;
        EXPECT_EQ(PipeOnPoint(drawing, "14"), c.on14) << c.name;
        EXPECT_EQ(PipeOnPoint(drawing, "41"), c.on41) << c.name;
        // The new point names pump 6 in its AssemblyReference and is placed among that pump's
        // parts, so it cannot be found as an item.
        EXPECT_FALSE(drawing.Item("41")) << c.name << ": a connect point is no item of its own";
        EXPECT_EQ(drawing.Whole().find("ClientId"), std::string::npos) << c.name;
        // An upper limit, since the cases differ: the split removes 11 and adds 31 and 32, a net
        // gain of one, the delete loses one, and the others leave the count as it was.
        EXPECT_LE(drawing.ItemCount(), items + 1) << c.name;
    }
}

TEST(EmbeddedServerTest, ASplitPipeGivesWayToItsHalvesEachWithANewReference) {
    // A drawing of one line has three items, 100001 to 100003; the last of them is the one split
    // below.
    const auto drawing = std::make_shared<ServedDrawing>(ServedDrawing::Generated(1, false));
    std::ostream dropped(nullptr);
    EmbeddedServer server(HX_HOST_DATA "/configuration.xml", drawing, std::make_shared<ServerTranscript>(dropped, ""));
    // The first element of a split names the pipe that gives way and the following ones its
    // halves. One half is sent with an empty reference and the other with none, and both have to
    // count as new.
    const ServerAnswer reply = server.Double()->Receive(ReceivedRequest{
        .Component = HXNames::ServerComponent,
        .Method = "DwgAppDiagram::Modify",
        .DrawingCall = true,
        .RequestText = R"(<ModifyDoc DocumentId="100" Status="1"><ConstructConnectorBySplit>)"
                       R"(<AnnotationElement ServerReference="100003" ClientId="!D!Sheet1!Old"/>)"
                       R"(<AnnotationElement ClientId="!D!Sheet1!Left" ServerReference=""/>)"
                       R"(<AnnotationElement ClientId="!D!Sheet1!Right"/></ConstructConnectorBySplit></ModifyDoc>)"});
    EXPECT_EQ(CanonicalXml(reply.ResponseText),
              CanonicalXml(R"(<ModifyDoc DocumentId="100" Status="1"><ConstructConnectorBySplit>)"
                           R"(<AnnotationElement ServerReference="100003" ClientId="!D!Sheet1!Old"/>)"
                           R"(<AnnotationElement ClientId="!D!Sheet1!Left" ServerReference="900001"/>)"
                           R"(<AnnotationElement ClientId="!D!Sheet1!Right" ServerReference="900002"/>)"
                           R"(</ConstructConnectorBySplit></ModifyDoc>)"));
    // The old pipe disappears although no Delete was sent; being named first in the split is
    // enough.
    EXPECT_FALSE(drawing->Item("100003"));
    // Stored with the reference from the reply and without the client id, so reply and drawing
    // name the half alike.
    EXPECT_EQ(drawing->Item("900001"), R"(<AnnotationElement ServerReference="900001"/>)");
    EXPECT_TRUE(drawing->Item("900002"));
    // Three items, less the split one, plus two halves.
    EXPECT_EQ(drawing->ItemCount(), 4u);
}

TEST(EmbeddedServerTest, AFileThatCannotBeServedIsRefusedSayingWhy) {
    const auto folder = std::filesystem::temp_directory_path() / ("served-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    // Writes a file and returns its path. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk before the path is used.
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    };
    // The files are written while this table is built, so each exists before the loop opens it. A
    // text of blanks alone has to count as empty, like a file of no bytes.
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {folder.string(), "it is a folder"},
        {write("empty.xml", ""), "it is empty"},
        {write("blank.xml", " \n"), "it is empty"},
        {write("two.xml", R"(<Document ServerReference="1"/><Document ServerReference="2"/>)"), "it holds 2 root elements"},
    };
    for (const auto& c : cases) {
        try {
            ServedDrawing::FromFile(c.path);
            // Reached when nothing was thrown, so a file that is wrongly accepted fails the test
            // instead of passing unnoticed.
            ADD_FAILURE() << c.path << " was served";
        } catch (const std::runtime_error& error) {
            // Looks for the reason anywhere in the message, which leaves the rest of its wording
            // free to change.
            EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos) << error.what();
        }
    }
    // Text that is not a drawing is still served as it is.
    EXPECT_EQ(ServedDrawing::FromFile(write("text.xml", "<Oops")).Whole(), "<Oops");
    std::filesystem::remove_all(folder);
}

}  // namespace
