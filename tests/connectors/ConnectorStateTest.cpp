#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connectors/GappingRoutines.h"
#include "connectors/HXConnectorProxy.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "platform/engine/EngineConnector.h"
#include "tests/support/ConnectorGaps.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

using ProxyUtilities::RUZPath;

// Pipe "C20" of the server drawing "D1": category Utilities, bidirectional, (0, 0), (4, 0), (4, 3)
// with statuses 1, 2, 1, its start on a connect point without server reference and its finish
// free, drawn in Steam (based on Utility) with one gap.
class ConnectorStateTest : public ItemProxyTest {
protected:
    ConnectorStateTest() {
        document->AddLinearStyle("Utility");
        document->AddLinearStyle("Steam", "Utility");
        document->AddLinePattern("Dashed");
        proxy = Connector(pipe);
        proxy->SetServerId("C20");
        proxy->SetCategory("Utilities");
        proxy->SetFlowDirection(2);
        point = std::dynamic_pointer_cast<EngineGraphic>(sheet->Add(ruzPoint2d, "Socket"));
        application->InitialiseObjectAsType(point, ProxyTypes::ConnectorFeature);
        pipe->ConnectEnd(0, point, point);
        pipe->SetVertices(3, {0, 0, 4, 0, 4, 3}, {1, 2, 1});
        pipe->SetHorizontalVertical(1, true);
        pipe->SetEndAngle(0, 0.5);
        auto graphic = RuzAs<IRuzGraphic>(std::shared_ptr<IRuzObject>(pipe));
        graphic->SetLinearStyle(document->LinearStyles()->Item("Steam"));
        graphic->LinearStyle()->SetColor(16711680);
        graphic->LinearStyle()->SetWidth(2);
        graphic->LinearStyle()->SetPattern(document->LinePatterns()->Item("Dashed"));
        CutGaps(*pipe, {{1, 2}});
    }

    std::shared_ptr<HXConnectorProxy> Connector(const std::shared_ptr<IRuzObject>& object) {
        return std::dynamic_pointer_cast<HXConnectorProxy>(application->InitialiseObjectAsType(object, ProxyTypes::Connector));
    }

    pugi::xml_node Written(HXConnectorProxy& connector) {
        written_ = NewXmlDocument();
        Variant target(std::make_shared<XmlNodeObject>(written_, written_->root()));
        EXPECT_TRUE(connector.WriteState(target, false));
        return written_->first_child();
    }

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
    EXPECT_EQ(CanonicalXml(XmlText(element.child("SubClass"))),
              CanonicalXml("<SubClass><Connector FlowDirection=\"Bidirectional\"><Style BaseStyle=\"Utility\" StyleName=\"Steam\">"
                           "<Colour Value=\"16711680\"/><Width Value=\"2\"/><LineStyle Name=\"Dashed\"/></Style><GappingStyle>"
                           "<Gap Start=\"1\" Finish=\"2\"/></GappingStyle><ConnectorStart Orthogonal=\"False\" ConnectAngle=\"0.5\">"
                           "<ConnectorPointRef ClientId=\"" + RUZPath(point) + "\" x=\"0\" y=\"0\"/></ConnectorStart>"
                           "<ConnectorEnd Orthogonal=\"True\" ConnectAngle=\"0\"><Point2d x=\"4\" y=\"3\"/></ConnectorEnd>"
                           "<IntermediatePoints><ConnectorPoint Status=\"2\" x=\"4\" y=\"0\"/></IntermediatePoints></Connector></SubClass>"));
    EXPECT_FALSE(element.child("Parts"));
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // Without vertices there are no end points to write: reported, False.
    const auto bare = Connector(sheet->Add(ruzConnector2d));
    const XmlDocumentPtr document = NewXmlDocument();
    Variant target(std::make_shared<XmlNodeObject>(document, document->root()));
    EXPECT_FALSE(bare->WriteState(target, false));
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context.rfind("HXConnectorProxy::WriteState(", 0), 0u);
}

TEST_F(ConnectorStateTest, WhatIsWrittenReadsBackOntoAFreshConnector) {
    const pugi::xml_node element = Written(*proxy);
    const std::string text = XmlText(element);
    const auto fresh = Connector(sheet->Add(ruzConnector2d));
    EXPECT_TRUE(Read(*fresh, text));
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    RuzAs<IRuzConnector>(fresh->RUZobject())->GetVertices(coordinates, statuses);
    EXPECT_EQ(coordinates, (std::vector<double>{0, 0, 4, 0, 4, 3}));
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
    EXPECT_EQ(attached, point);
    EXPECT_EQ(CanonicalXml(XmlText(Written(*fresh).child("SubClass"))), CanonicalXml(XmlText(element.child("SubClass"))));
    EXPECT_EQ(context->ErrorCount(), 0);
}

TEST_F(ConnectorStateTest, WordsAndFlagsAreReadAsTheServerSpellsThem) {
    const auto message = [](const std::string& flow, const std::string& orthogonal, const std::string& status) {
        return "<AnnotationElement ServerReference=\"C21\"><SubClass><Connector FlowDirection=\"" + flow +
               "\"><ConnectorStart" + orthogonal + "><Point2d x=\"0\" y=\"0\"/></ConnectorStart><ConnectorEnd><Point2d x=\"2\" "
               "y=\"0\"/></ConnectorEnd><IntermediatePoints><ConnectorPoint" + status +
               " x=\"1\" y=\"1\"/></IntermediatePoints></Connector></SubClass></AnnotationElement>";
    };
    const auto line = Connector(sheet->Add(ruzConnector2d));
    const auto engineLine = RuzAs<IRuzConnector>(line->RUZobject());
    EXPECT_TRUE(Read(*line, message("BiDirectional", R"( Orthogonal="FALSE")", "")));
    EXPECT_EQ(line->FlowDirection(), 2);
    EXPECT_TRUE(engineLine->HorizontalVertical(0));
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    engineLine->GetVertices(coordinates, statuses);
    EXPECT_EQ(statuses, (std::vector<int32_t>{3, 3, 3}));
    EXPECT_TRUE(Read(*line, message("Normal ", R"( Orthogonal="False")", R"( Status="2")")));
    EXPECT_EQ(line->FlowDirection(), 3);
    EXPECT_FALSE(engineLine->HorizontalVertical(0));
    EXPECT_EQ(context->ErrorCount(), 0);

    // A status beyond 16 bits ends the read.
    EXPECT_FALSE(Read(*line, message("Normal", "", R"( Status="70000")")));
    EXPECT_EQ(context->ErrorCount(), 1);
}

TEST_F(ConnectorStateTest, AMissingPartEndsTheReadWithARecordNamingTheConnectorAndStep) {
    const auto line = Connector(sheet->Add(ruzConnector2d));
    line->Represents()->SetObjectName("P-7");
    EXPECT_FALSE(Read(*line, R"(<AnnotationElement ServerReference="C5" IsRepresentedObjEditable="false"><SubClass/></AnnotationElement>)"));
    EXPECT_EQ(line->ServerId(), "C5");
    EXPECT_FALSE(line->IsRepresentedObjEditable());
    EXPECT_EQ(line->Category(), "");
    const std::string errors = context->Errors();
    EXPECT_NE(errors.find("Updating connector P-7 - Connector node is missing from Server message"), std::string::npos);
    EXPECT_NE(errors.find("Connector(ServerId=C5)Processing connector node"), std::string::npos);
    EXPECT_NE(errors.find("HXConnectorProxy::IHXObject_ReadState"), std::string::npos);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"Connector ReadState Processing connector node"});
}

}  // namespace
