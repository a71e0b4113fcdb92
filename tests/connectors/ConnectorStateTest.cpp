/*
 * Checks how a connector's state travels between a line in the drawing and the server's XML.
 * WriteState turns the line into an element, and ReadState lays an element over a line, reporting
 * a refusal through its return value and the error context. The first fixture draws one fully
 * dressed pipe, which tests write out, read over, or copy onto fresh lines through the text. The
 * second fixture adds a vessel, a point definition and a labelled connect point, for tests of how
 * ends are attached, freed and left after a failed read. Results are mostly checked on the
 * engine's line, so a proxy that merely remembered values would not pass.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connectors/GappingRoutines.h"
#include "connectors/HXConnectorProxy.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ConnectorGaps.h"
#include "tests/support/ItemProxyFixture.h"
#include "xml/XML_IO.h"

namespace {

using ProxyUtilities::RUZPath;

// Pipe "C20" of the server drawing "D1": category Utilities, bidirectional, (0, 0), (4, 0), (4, 3)
// with statuses 1, 2, 1, its start on a connect point without server reference and its finish
// free, drawn in Steam (based on Utility) with one gap.
class ConnectorStateTest : public ItemProxyTest {
protected:
    // Member initialisers have already run, so the pipe exists here. Utility is added before
    // Steam, which names it as its base.
    ConnectorStateTest() {
        document->AddLinearStyle("Utility");
        document->AddLinearStyle("Steam", "Utility");
        document->AddLinePattern("Dashed");
        proxy = Connector(pipe);
        proxy->SetServerId("C20");
        proxy->SetCategory("Utilities");
        proxy->SetFlowDirection(2);
        point = std::dynamic_pointer_cast<EngineGraphic>(sheet->Add(ruzPoint2d, "Socket"));
        // Being set up as a connector feature is what makes this end come out as a
        // ConnectorPointRef; the attached but untagged point "Plain" in a later test is written as
        // a bare Point2d.
        application->InitialiseObjectAsType(point, ProxyTypes::ConnectorFeature);
        pipe->ConnectEnd(0, point, point);
        // Coordinates are flat x, y pairs with one status per vertex, so 3 vertices take 6
        // coordinates and 3 statuses.
        pipe->SetVertices(3, {0, 0, 4, 0, 4, 3}, {1, 2, 1});
        // End 0 is the start and end 1 the finish. Only the finish is flagged orthogonal and only
        // the start gets an angle, so a mix-up of the two ends would show in the written XML.
        pipe->SetHorizontalVertical(1, true);
        pipe->SetEndAngle(0, 0.5);
        auto graphic = RuzAs<IRuzGraphic>(std::shared_ptr<IRuzObject>(pipe));
        // The named style goes on first, and colour, width and pattern are then laid over it. The
        // line still reports the name Steam, so the written element holds both the name and the
        // three values.
        graphic->SetLinearStyle(document->LinearStyles()->Item("Steam"));
        graphic->LinearStyle()->SetColor(16711680);
        graphic->LinearStyle()->SetWidth(2);
        graphic->LinearStyle()->SetPattern(document->LinePatterns()->Item("Dashed"));
        CutGaps(*pipe, {{1, 2}});
    }

    // The cast gives null if initialising the object yields another kind of proxy. Callers use the
    // result without a check, so such a mistake stops the test at once.
    std::shared_ptr<HXConnectorProxy> Connector(const std::shared_ptr<IRuzObject>& object) {
        return std::dynamic_pointer_cast<HXConnectorProxy>(application->InitialiseObjectAsType(object, ProxyTypes::Connector));
    }

    // Writes into a new document and returns its first element. A pugi node is only a handle into
    // its document, so the document is held in written_ to outlive this call.
    pugi::xml_node Written(HXConnectorProxy& connector) {
        written_ = NewXmlDocument();
        Variant target(std::make_shared<XmlNodeObject>(written_, written_->root()));
        EXPECT_TRUE(connector.WriteState(target, false));
        return written_->first_child();
    }

    // Hands the text's outermost element to ReadState, with the fixture's context collecting the
    // error records. The result is returned unchecked because several tests expect a refusal.
    bool Read(HXConnectorProxy& connector, const std::string& text) {
        const auto parsed = ParseXml(text);
        return connector.ReadState(Variant(std::make_shared<XmlNodeObject>(parsed, parsed->first_child())), Variant(context));
    }

    std::shared_ptr<EngineConnector> pipe = std::static_pointer_cast<EngineConnector>(sheet->Add(ruzConnector2d, "Pipe"));
    std::shared_ptr<HXConnectorProxy> proxy;
    std::shared_ptr<EngineGraphic> point;

private:
    XmlDocumentPtr written_;
};

TEST_F(ConnectorStateTest, TheConnectorWritesItsFlowStyleGapsEndsAndInnerPoints) {
    const pugi::xml_node element = Written(*proxy);
    EXPECT_STREQ(element.attribute("ServerReference").value(), "C20");
    EXPECT_STREQ(element.attribute("Category").value(), "Utilities");
    EXPECT_STREQ(element.first_child().name(), "PresentedObjectReference");
    // The two outer vertices appear only inside ConnectorStart and ConnectorEnd, as a reference
    // for the attached start and as a point for the free finish. That leaves (4, 0) with status 2
    // as the single intermediate point; the ends' own statuses are not written.
    EXPECT_EQ(CanonicalXml(XmlText(element.child("SubClass"))),
              CanonicalXml("<SubClass><Connector FlowDirection=\"Bidirectional\"><Style BaseStyle=\"Utility\" StyleName=\"Steam\">"
                           "<Colour Value=\"16711680\"/><Width Value=\"2\"/><LineStyle Name=\"Dashed\"/></Style><GappingStyle>"
                           "<Gap Start=\"1\" Finish=\"2\"/></GappingStyle><ConnectorStart Orthogonal=\"False\" ConnectAngle=\"0.5\">"
                           "<ConnectorPointRef ClientId=\"" + RUZPath(point) + "\" x=\"0\" y=\"0\"/></ConnectorStart>"
                           "<ConnectorEnd Orthogonal=\"True\" ConnectAngle=\"0\"><Point2d x=\"4\" y=\"3\"/></ConnectorEnd>"
                           "<IntermediatePoints><ConnectorPoint Status=\"2\" x=\"4\" y=\"0\"/></IntermediatePoints></Connector></SubClass>"));
    EXPECT_FALSE(element.child("Parts"));
    // With the trace empty at this point, the single error counted below can only come from the
    // bare connector.
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // Without vertices there are no end points to write: reported, False.
    const auto bare = Connector(sheet->Add(ruzConnector2d));
    // The Written helper expects WriteState to succeed, so the failing call needs a target of its
    // own.
    const XmlDocumentPtr document = NewXmlDocument();
    Variant target(std::make_shared<XmlNodeObject>(document, document->root()));
    EXPECT_FALSE(bare->WriteState(target, false));
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    // Searching backwards from position 0 for a match at 0 is a "starts with" test; what follows
    // the opening bracket is left open.
    EXPECT_EQ(platform.Trace().Errors()[0].Context.rfind("HXConnectorProxy::WriteState(", 0), 0u);
}

TEST_F(ConnectorStateTest, WhatIsWrittenReadsBackOntoAFreshConnector) {
    const pugi::xml_node element = Written(*proxy);
    // The text form is taken so that the fresh connector reads from a separately parsed document,
    // as it would read a message.
    const std::string text = XmlText(element);
    const auto fresh = Connector(sheet->Add(ruzConnector2d));
    EXPECT_TRUE(Read(*fresh, text));
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    RuzAs<IRuzConnector>(fresh->RUZobject())->GetVertices(coordinates, statuses);
    EXPECT_EQ(coordinates, (std::vector<double>{0, 0, 4, 0, 4, 3}));
    // End statuses are worked out by the read, not carried by the message: the pipe's free finish
    // had status 1 but arrives as 3. The inner vertex keeps the 2 that was sent.
    EXPECT_EQ(statuses, (std::vector<int32_t>{1, 2, 3}));  // attached start, inner, free end
    EXPECT_EQ(fresh->FlowDirection(), 2);
    EXPECT_EQ(fresh->Category(), "Utilities");
    std::vector<double> gaps;
    GappingRoutines::GetGapSegments(fresh->RUZobject(), gaps);
    EXPECT_EQ(gaps, (std::vector<double>{1, 2}));
    const auto engineFresh = RuzAs<IRuzConnector>(fresh->RUZobject());
    EXPECT_FALSE(engineFresh->HorizontalVertical(0));
    EXPECT_TRUE(engineFresh->HorizontalVertical(1));
    std::shared_ptr<IRuzObject> attached, carrier;
    int32_t index = 0;
    engineFresh->GetEnd(0, attached, index, carrier);
    // The ClientId path has been resolved back to the very same point object, not to a copy at the
    // same place.
    EXPECT_EQ(attached, point);
    EXPECT_EQ(CanonicalXml(XmlText(Written(*fresh).child("SubClass"))), CanonicalXml(XmlText(element.child("SubClass"))));
    EXPECT_EQ(context->ErrorCount(), 0);
}

TEST_F(ConnectorStateTest, WordsAndFlagsAreReadAsTheServerSpellsThem) {
    // Orthogonal and Status are passed as whole attributes with their leading space, so an empty
    // string leaves the attribute out altogether.
    const auto message = [](const std::string& flow, const std::string& orthogonal, const std::string& status) {
        return "<AnnotationElement ServerReference=\"C21\"><SubClass><Connector FlowDirection=\"" + flow +
               "\"><ConnectorStart" + orthogonal + "><Point2d x=\"0\" y=\"0\"/></ConnectorStart><ConnectorEnd><Point2d x=\"2\" "
               "y=\"0\"/></ConnectorEnd><IntermediatePoints><ConnectorPoint" + status +
               " x=\"1\" y=\"1\"/></IntermediatePoints></Connector></SubClass></AnnotationElement>";
    };
    const auto line = Connector(sheet->Add(ruzConnector2d));
    const auto engineLine = RuzAs<IRuzConnector>(line->RUZobject());
    // The flow word is accepted with a capital D, although the writer spells it "Bidirectional".
    // The flag is stricter: "FALSE" in capitals ends up as orthogonal, and only the second
    // message's "False" clears it.
    EXPECT_TRUE(Read(*line, message("BiDirectional", R"( Orthogonal="FALSE")", "")));
    EXPECT_EQ(line->FlowDirection(), 2);
    EXPECT_TRUE(engineLine->HorizontalVertical(0));
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    engineLine->GetVertices(coordinates, statuses);
    // Both ends are free and so get 3; the inner point, sent without a Status, gets 3 as well.
    EXPECT_EQ(statuses, (std::vector<int32_t>{3, 3, 3}));
    // The same line is read again, so the flow going from 2 to 3 and the flag from true to false
    // must come from this message. The trailing space in "Normal " does not stop the word from
    // being recognised.
    EXPECT_TRUE(Read(*line, message("Normal ", R"( Orthogonal="False")", R"( Status="2")")));
    EXPECT_EQ(line->FlowDirection(), 3);
    EXPECT_FALSE(engineLine->HorizontalVertical(0));
    EXPECT_EQ(context->ErrorCount(), 0);

    // A status beyond 16 bits ends the read.
    EXPECT_FALSE(Read(*line, message("Normal", "", R"( Status="70000")")));
    // The count was 0 before this read, so the refusal leaves exactly one record.
    EXPECT_EQ(context->ErrorCount(), 1);
}

TEST_F(ConnectorStateTest, AMissingPartEndsTheReadWithARecordNamingTheConnectorAndStep) {
    const auto line = Connector(sheet->Add(ruzConnector2d));
    // The represented object's name is what the record uses to tell the user which connector
    // failed, so it gets a recognisable value.
    line->Represents()->SetObjectName("P-7");
    // SubClass is present but empty, so the read gets past the element's own attributes before it
    // fails. The server id and the editable flag are already applied by then, and they stay
    // applied although the read returns false.
    EXPECT_FALSE(Read(*line, R"(<AnnotationElement ServerReference="C5" IsRepresentedObjEditable="false"><SubClass/></AnnotationElement>)"));
    EXPECT_EQ(line->ServerId(), "C5");
    EXPECT_FALSE(line->IsRepresentedObjEditable());
    EXPECT_EQ(line->Category(), "");
    // One failure is described at three levels: a message with the object's name, the step with
    // the server id, and the method that gave up.
    const std::string errors = context->Errors();
    EXPECT_NE(errors.find("Updating connector P-7 - Connector node is missing from Server message"), std::string::npos);
    EXPECT_NE(errors.find("Connector(ServerId=C5)Processing connector node"), std::string::npos);
    EXPECT_NE(errors.find("HXConnectorProxy::IHXObject_ReadState"), std::string::npos);
    // The same failure also reaches the platform trace, once and under a shorter context.
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"Connector ReadState Processing connector node"});
}

TEST_F(ConnectorStateTest, AShortLineWritesNoInnerPointsAndAnUntaggedEndAsAPoint) {
    const auto plain = std::dynamic_pointer_cast<EngineGraphic>(sheet->Add(ruzPoint2d, "Plain"));
    // With two vertices both belong to the ends, so the IntermediatePoints element is left out
    // rather than written empty.
    pipe->SetVertices(2, {0, 0, 4, 3}, {1, 1});
    // This point was never set up as a connector feature. The end is attached all the same, but it
    // is written by position, using the last vertex (4, 3).
    pipe->ConnectEnd(1, plain, plain);
    // The direction 5 is written as the word "Unspecified".
    proxy->SetFlowDirection(5);
    const pugi::xml_node connector = Written(*proxy).child("SubClass").child("Connector");
    EXPECT_STREQ(connector.attribute("FlowDirection").value(), "Unspecified");
    EXPECT_FALSE(connector.child("IntermediatePoints"));
    EXPECT_EQ(XmlText(connector.child("ConnectorEnd").first_child()), R"(<Point2d x="4" y="3"/>)");
}

TEST_F(ConnectorStateTest, EndsTheMessageCannotPlaceEndTheReadWithTheirNumber) {
    struct Case {
        const char* Ends;
        int32_t Number;
        const char* Text;
    };
    // The first case leaves out ConnectorEnd entirely; the second has both ends, but its ClientId
    // leads to no object. The expected number of the second is looked up in XML_IO's table, so the
    // test follows that table if it changes.
    const Case cases[] = {
        {R"(<ConnectorStart><Point2d x="0" y="0"/></ConnectorStart>)", 1,
         "Connector(ServerId=C20)checking for start end and intermediate nodes"},
        {R"(<ConnectorStart><Point2d x="0" y="0"/></ConnectorStart><ConnectorEnd><ConnectorPointRef ClientId="nowhere" x="1" y="1"/></ConnectorEnd>)",
         XML_IO::GetXMLError(4)->Number, "Connector(ServerId=C20)searching for end connector feature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ends);
        // The context is shared by all the cases, so each round compares against the count it
        // started with.
        const int32_t before = context->ErrorCount();
        EXPECT_FALSE(Read(*proxy, std::string(R"(<AnnotationElement ServerReference="C20"><SubClass><Connector>)") + c.Ends +
                                      "</Connector></SubClass></AnnotationElement>"));
        // One refused read adds one record, not one for each level it passes through. The check is
        // fatal because the text searches below would mean little without a new record.
        ASSERT_EQ(context->ErrorCount(), before + 1);
        const std::string errors = context->Errors();
        EXPECT_NE(errors.find("Number = \"" + std::to_string(c.Number) + "\""), std::string::npos);
        EXPECT_NE(errors.find(c.Text), std::string::npos);
    }
    // Nothing was changed by the refused reads: the line keeps its vertices and gaps.
    EXPECT_EQ(GapsOf(*pipe), 1);
}

TEST_F(ConnectorStateTest, AGappingStyleWithoutGapsRemovesTheLinesGaps) {
    // The three forms are an empty element, one holding only white space, and no element at all;
    // each means "no gaps".
    for (const char* gapping : {"<GappingStyle/>", "<GappingStyle> </GappingStyle>", ""}) {
        SCOPED_TRACE(gapping);
        // Cut anew in each round, since the read before has removed the gaps and the check for 0
        // would otherwise hold without any work being done.
        CutGaps(*pipe, {{1, 2}});
        EXPECT_TRUE(Read(*proxy, std::string(R"(<AnnotationElement ServerReference="C20"><SubClass><Connector>)") + gapping +
                                     R"(<ConnectorStart><Point2d x="0" y="0"/></ConnectorStart><ConnectorEnd><Point2d x="4" y="3"/>)"
                                     "</ConnectorEnd></Connector></SubClass></AnnotationElement>"));
        EXPECT_EQ(GapsOf(*pipe), 0);
    }
}

// Vessel "V1" holds the definition "Right" at (10, 0), leaving at 0 or 1.5; "Dynamic" is a connect
// point in a holder label on it, carrying the same angles.
class ConnectorEndsTest : public ConnectorStateTest {
protected:
    // Builds the chain a read has to follow from a connect point to the symbol that carries it:
    // the dynamic point sits in the holder label, the label targets the definition, and the
    // definition belongs to the vessel. Both points lie at (10, 0).
    ConnectorEndsTest() {
        definition = vessel->Add(ruzPoint2d, "Right");
        RuzAs<IRuzPoint>(definition)->SetOrigin(10, 0);
        application->InitialiseObjectAsType(definition, ProxyTypes::ConnectorFeatureDefinition);
        holder = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, "Holder"));
        holder->AddTarget(definition);
        dynamic = std::dynamic_pointer_cast<EngineGraphic>(sheet->Add(ruzPoint2d, "Dynamic"));
        RuzAs<IRuzPoint>(dynamic)->SetOrigin(10, 0);
        holder->AddDrawingObject(dynamic);
        application->InitialiseObjectAsType(dynamic, ProxyTypes::ConnectorFeature);
        // The definition and the dynamic point get equal sets, so the allowed angles are the same
        // whichever of the two is consulted. Angles are named from A1 upwards, and AngleCount
        // tells how many there are.
        for (const auto& object : {std::shared_ptr<IRuzObject>(definition), std::shared_ptr<IRuzObject>(dynamic)}) {
            const auto angles = HXCnst::AddConnectAnglesSet(object);
            angles->Add("A1", VariantType::Double)->SetValue(Variant(0.0));
            angles->Add("A2", VariantType::Double)->SetValue(Variant(1.5));
            angles->Add("AngleCount", VariantType::Int32)->SetValue(Variant(2));
        }
    }

    // A message whose start is free at (0, 0) leaving at 0.25, and whose finish is `finish`.
    static std::string Message(const std::string& finish, const std::string& reference = "C20") {
        // The finish asks for 1.4, which is deliberately not one of the allowed angles 0 and 1.5,
        // so that snapping shows. The start's 0.25 is not one either, but a free end keeps what it
        // is sent.
        return R"(<AnnotationElement ServerReference=")" + reference + R"("><SubClass><Connector><ConnectorStart ConnectAngle="0.25">)"
               R"(<Point2d x="0" y="0"/></ConnectorStart><ConnectorEnd ConnectAngle="1.4">)" + finish +
               "</ConnectorEnd></Connector></SubClass></AnnotationElement>";
    }

    // Gives the object an end is attached to, or null for a free end, and hands back the carrier
    // if the caller asks for it. The index GetEnd also reports is not needed here.
    std::shared_ptr<IRuzObject> EndObject(int32_t end, std::shared_ptr<IRuzObject>* carrier = nullptr) {
        std::shared_ptr<IRuzObject> object, held;
        int32_t index = 0;
        pipe->GetEnd(end, object, index, held);
        if (carrier) *carrier = held;
        return object;
    }

    std::shared_ptr<EngineObject> vessel = sheet->Add(ruzSymbol2d, "Vessel1");
    std::shared_ptr<IRuzObject> definition;
    std::shared_ptr<EngineSmartLabel> holder;
    std::shared_ptr<EngineGraphic> dynamic;
};

TEST_F(ConnectorEndsTest, AFreedEndTakesADynamicPointWithItsLabelButKeepsADefinition) {
    // Replaces the base fixture's attachment of the start, with the vessel as the carrier.
    pipe->ConnectEnd(0, dynamic, vessel);
    ASSERT_TRUE(Read(*proxy, Message(R"(<Point2d x="4" y="3"/>)")));
    // The label existed to hold the point, so freeing the end removes it from the sheet along with
    // the point.
    EXPECT_EQ(sheet->HeldObjects().Find("Holder"), nullptr);
    EXPECT_TRUE(dynamic->IsDetached());
    EXPECT_EQ(EndObject(0), nullptr);
    // No connect point is left to limit the angle, so 0.25 is taken as sent.
    EXPECT_DOUBLE_EQ(pipe->EndAngle(0), 0.25);

    // The same message is read again, now with the start on the definition. That point is part of
    // the vessel and other lines could need it, so only the attachment may go.
    pipe->ConnectEnd(0, std::dynamic_pointer_cast<EngineGraphic>(definition), vessel);
    ASSERT_TRUE(Read(*proxy, Message(R"(<Point2d x="4" y="3"/>)")));
    EXPECT_EQ(EndObject(0), nullptr);
    EXPECT_NE(vessel->HeldObjects().Find("Right"), nullptr);
    EXPECT_NE(sheet->HeldObjects().Find("Vessel1"), nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ConnectorEndsTest, AnAttachedEndIsFixedToItsPointInTheSymbolAndSnappedToItsNearestAngle) {
    // The message names just the point. The vessel checked below has to be found through the
    // holder label and its target.
    ASSERT_TRUE(Read(*proxy, Message(R"(<ConnectorPointRef ClientId=")" + RUZPath(dynamic) + R"(" x="10" y="0"/>)")));
    std::shared_ptr<IRuzObject> carrier;
    EXPECT_EQ(EndObject(1, &carrier), dynamic);
    EXPECT_EQ(carrier, vessel);
    // The message asks for 1.4, which is 1.4 away from the first angle and 0.1 from the second, so
    // 1.5 is chosen.
    EXPECT_DOUBLE_EQ(pipe->EndAngle(1), 1.5);
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    pipe->GetVertices(coordinates, statuses);
    // The message has no intermediate points, so the pipe's old three vertices are replaced by the
    // two ends: status 3 for the free start, 1 for the attached finish.
    EXPECT_EQ(coordinates, (std::vector<double>{0, 0, 10, 0}));
    EXPECT_EQ(statuses, (std::vector<int32_t>{3, 1}));
}

// Stored drawings and the server may hold a pipe that leaves and comes back to one point: it is
// kept as sent, and told of.
TEST_F(ConnectorEndsTest, APipeWithBothEndsOnOnePointIsKeptAndWarnedOf) {
    // Both ends get the identical reference, so they resolve to one object and not merely to one
    // position.
    const std::string onPoint = R"(<ConnectorPointRef ClientId=")" + RUZPath(dynamic) + R"(" x="10" y="0"/>)";
    const std::string text = R"(<AnnotationElement ServerReference="C20"><SubClass><Connector><ConnectorStart>)" + onPoint +
                             "</ConnectorStart><ConnectorEnd>" + onPoint + "</ConnectorEnd></Connector></SubClass></AnnotationElement>";

    ASSERT_TRUE(Read(*proxy, text));

    EXPECT_EQ(EndObject(0), dynamic);
    EXPECT_EQ(EndObject(1), dynamic);
    // The read has succeeded, so the notice belongs among the warnings, and the error list must
    // stay empty. Its text gives the server id and the point's path, which is enough to find the
    // pipe.
    const auto warnings = platform.Trace().Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Text, "HXConnectorProxy::ReadState: connector C20 has both ends on connect point " + RUZPath(dynamic));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ConnectorEndsTest, AnEndOnAPointWhoseCarrierCannotBeFoundEndsTheReadAndStaysAsItWas) {
    // The finish is attached before the read, so that an end cleared or half changed by the
    // failure would be noticed.
    pipe->ConnectEnd(1, dynamic, vessel);
    holder->SetTarget(1, nullptr);  // the holder watches nothing: what carries the point is unknown

    EXPECT_FALSE(Read(*proxy, Message(R"(<ConnectorPointRef ClientId=")" + RUZPath(dynamic) + R"(" x="10" y="0"/>)")));

    std::shared_ptr<IRuzObject> carrier;
    // Point and carrier are both checked: the end must keep its old vessel, not just its point.
    EXPECT_EQ(EndObject(1, &carrier), dynamic);
    EXPECT_EQ(carrier, vessel);
    EXPECT_NE(context->Errors().find("Making connections for end"), std::string::npos);
}

TEST_F(ConnectorEndsTest, AFailureWhileSettingTheVerticesKeepsTheOldOnesAndTheNewEnds) {
    const auto message = [&](const char* reference) {
        return Message(R"(<ConnectorPointRef ClientId=")" + RUZPath(dynamic) + R"(" x="10" y="0"/>)", reference);
    };
    // Like lines: a dry run on the second finds the call that sets the vertices, once the first has
    // given the connect point what a line attached to it gives it.
    const auto line = [&] {
        const auto made = std::static_pointer_cast<EngineConnector>(sheet->Add(ruzConnector2d));
        made->SetVertices(3, {0, 0, 4, 0, 4, 3}, {1, 2, 1});
        return std::make_pair(made, Connector(made));
    };
    ASSERT_TRUE(Read(*line().second, message("C30")));
    // Both lines are made before the log starts, which keeps the calls that create them out of the
    // counted stretch.
    const auto [dryLine, dryProxy] = line();
    const auto [failingLine, failingProxy] = line();
    engine->Calls().StartMemberLog();
    // The message is built inside the counted stretch here and again in the failing run, so any
    // engine calls it makes shift both counts alike.
    ASSERT_TRUE(Read(*dryProxy, message("C31")));
    const auto& log = engine->Calls().MemberLog();
    const auto setting = std::find(log.begin(), log.end(), "SetVertices");
    ASSERT_NE(setting, log.end());

    // The log's offset starts at 0 and the call count at 1, hence the added 1: if SetVertices
    // stood at offset 4, the fifth call would be made to fail. This holds only while both runs
    // make the same calls in the same order.
    engine->Calls().FailCall(setting - log.begin() + 1);
    EXPECT_FALSE(Read(*failingProxy, message("C32")));
    // Shows that the planned call was reached; the step named in the last check confirms that it
    // was the one setting the vertices.
    EXPECT_EQ(engine->Calls().FailuresInjected(), 1);
    std::shared_ptr<IRuzObject> object, carrier;
    int32_t index = 0;
    failingLine->GetEnd(1, object, index, carrier);
    // Ends are connected before the vertices are set, and a later failure does not undo them. The
    // line is left attached to the new point while still having its old shape.
    EXPECT_EQ(object, dynamic);
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    failingLine->GetVertices(coordinates, statuses);
    EXPECT_EQ(coordinates, (std::vector<double>{0, 0, 4, 0, 4, 3}));
    EXPECT_NE(context->Errors().find("Setting vertices"), std::string::npos);
}

}  // namespace
