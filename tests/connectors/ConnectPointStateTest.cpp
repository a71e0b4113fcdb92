/*
 * Checks how a connect point reads its state from an XML message and writes it back. Reading finds
 * the owner and the point definition named by the attach record, glues the point into a smart
 * label aimed at that definition, copies layer and connect angles, and takes over the connector
 * end. The fixture builds a turned piece of equipment with one definition, and tests feed messages
 * to new or already placed points. What happened is read from the point, the sheet's labels, the
 * drawing's map, the change queue, and the errors held by the context and the trace.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/library/HXNames.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "platform/engine/EngineSmartLabel.h"
#include "platform/engine/EngineSymbol.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

using ProxyUtilities::RUZPath;

constexpr double kQuarterTurn = 1.5707963267948966;

// Equipment "E3" of the server drawing "D1" holds a body line and, second, the connect-point
// definition "N2" at (10, 0) leaving at 0.5; it is turned a quarter turn, so N2 lies at (0, 10).
class ConnectPointStateTest : public ItemProxyTest {
protected:
    // The body line is added first, so the definition is the second primitive and
    // PrimitiveIndex="2" finds it. The origin is set before the equipment is turned, which carries
    // (10,0) to (0,10).
    ConnectPointStateTest() {
        Tag(equipment, ProxyTypes::EquipmentItem, "E3");
        equipment->Add(ruzLine2d, "Body");
        definition = equipment->Add(ruzPoint2d, "N2");
        RuzAs<IRuzPoint>(definition)->SetOrigin(10, 0);
        application->InitialiseObjectAsType(definition, ProxyTypes::ConnectorFeatureDefinition);
        HXCnst::GetAttributeSet(definition, HXCnst::kConnFeatureDefSet)->Item("Name")->SetValue(Variant(std::string("N2")));
        const auto angles = HXCnst::AddConnectAnglesSet(definition);
        angles->Add("A1", VariantType::Double)->SetValue(Variant(0.5));
        // The set holds one entry for each angle and a separate AngleCount, which has to agree
        // with the number of entries.
        angles->Add("AngleCount", VariantType::Int32)->SetValue(Variant(1));
        equipment->SetAngle(kQuarterTurn);
        // Counted last, while fixtureLabels_ is still zero, so that Labels() leaves nothing out
        // here.
        fixtureLabels_ = Labels().size();
    }

    // Gives an object its proxy type and server reference and enters it in the map, which is how a
    // message's reference can find it.
    void Tag(const std::shared_ptr<IRuzObject>& object, int32_t type, const std::string& reference) {
        application->InitialiseObjectAsType(object, type);
        HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)->Item("ServerId")->SetValue(Variant(reference));
        DrawServerItem(*map, reference, object);
    }

    // A connect point as a construct message makes it: on the sheet, tagged, not yet placed.
    std::shared_ptr<HXConnectorFeatureProxy> NewPoint() {
        return std::dynamic_pointer_cast<HXConnectorFeatureProxy>(
            application->InitialiseObjectAsType(sheet->Add(ruzPoint2d), ProxyTypes::ConnectorFeature));
    }

    // The point's element: `attach` inside `AssemblyReference` (none when empty), `feature` the
    // attributes of its `ConnectorFeature`.
    static std::string Element(const std::string& identity, const std::string& attach, const std::string& feature) {
        // An empty `attach` leaves out the whole AssemblyReference, so the message then names no
        // owner either.
        return "<AnnotationElement" + identity + ">" +
               (attach.empty() ? "" : "<AssemblyReference ServerReference=\"E3\">" + attach + "</AssemblyReference>") +
               R"(<Primitive><Point2d x="0" y="10"/></Primitive><SubClass><ConnectorFeature)" + feature +
               "/></SubClass></AnnotationElement>";
    }
    // The coordinates are where the definition lies once the equipment has been turned.
    static constexpr const char* kByIndex = R"(<Attach PrimitiveIndex="2" x="0" y="10"/>)";

    bool Read(HXConnectorFeatureProxy& point, const std::string& text) {
        const auto parsed = ParseXml(text);
        // The node is handed over together with its document, because a pugixml node is a mere
        // handle into the document that owns it.
        return point.ReadState(Variant(std::make_shared<XmlNodeObject>(parsed, parsed->first_child())), Variant(context));
    }

    // The labels the reads made: those on the sheet beyond the fixture's own.
    std::vector<std::shared_ptr<IRuzObject>> Labels() {
        std::vector<std::shared_ptr<IRuzObject>> labels;
        const auto objects = sheet->DrawingObjects();
        for (int32_t position = 1; position <= objects->Count(); ++position)
            if (objects->Item(position)->Type() == ruzSmartLabel2d) labels.push_back(objects->Item(position));
        // Relies on the fixture's own labels coming first on the sheet, with those made by reads
        // after them.
        labels.erase(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(fixtureLabels_));
        return labels;
    }

    pugi::xml_node Written(HXConnectorFeatureProxy& point) {
        // The document is kept in a member because the returned node points into it. The next call
        // replaces it, so nodes from an earlier call must not be used after that.
        written_ = NewXmlDocument();
        Variant target(std::make_shared<XmlNodeObject>(written_, written_->root()));
        EXPECT_TRUE(point.WriteState(target, false));
        return written_->first_child();
    }

    std::shared_ptr<EngineSymbol> equipment = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Vessel3"));
    std::shared_ptr<IRuzObject> definition;

private:
    // Owns the document behind the node that Written() last returned.
    XmlDocumentPtr written_;
    size_t fixtureLabels_ = 0;
};

TEST_F(ConnectPointStateTest, AConstructedPointIsGluedInANewLabelToItsTurnedDefinitionAndTakesItsAngles) {
    equipment->SetLayer("Equipment");
    const auto point = NewPoint();
    // The result is false although the read succeeds. The tests also expect false from reads that
    // fail, so success is judged by the recorded errors and the point's state.
    EXPECT_FALSE(Read(*point, Element(R"( ServerReference="CP-12")", kByIndex,
                                      R"( Definition="N2" ConnectorReference="31" Side="Start")")));
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    const auto label = std::dynamic_pointer_cast<EngineSmartLabel>(labels[0]);
    ASSERT_TRUE(label);
    const auto& glue = label->Glue();
    EXPECT_EQ(label->Target(1), definition);
    EXPECT_EQ(glue.GlueKind, 2);
    EXPECT_EQ(glue.AttachKind, 2);
    // The glue takes over the rotation of the equipment, and its origin is the turned position of
    // the definition.
    EXPECT_NEAR(glue.Rotation, kQuarterTurn, 1e-9);
    EXPECT_FALSE(glue.Reflected);
    EXPECT_NEAR(glue.Origin.X, 0, 1e-9);
    EXPECT_NEAR(glue.Origin.Y, 10, 1e-9);
    EXPECT_TRUE(glue.Glued);
    EXPECT_EQ(point->RUZobject()->Parent(), label);
    // Moved into the label, the point has a new path, which the drawing's map follows.
    ASSERT_NE(map->Item("CP-12"), nullptr);
    // Gluing moves the point from the sheet into the label. An entry with the old path would no
    // longer lead to it.
    EXPECT_EQ(map->Item("CP-12")->ClientId(), RUZPath(point->RUZobject()));
    EXPECT_NEAR(RuzAs<IRuzPoint>(point->RUZobject())->Y(), 10, 1e-9);
    // Served, the point is drawn with its owner, not left waiting for an answer.
    EXPECT_EQ(label->Layer(), "Equipment");
    EXPECT_EQ(point->RUZobject()->Layer(), "Equipment");
    const auto angles = HXCnst::FindConnectAnglesSet(point->RUZobject());
    ASSERT_TRUE(angles);
    EXPECT_DOUBLE_EQ(angles->Item("A1")->Value().ToDouble(), 0.5);
    EXPECT_EQ(point->ServerId(), "CP-12");
    EXPECT_EQ(point->DefinitionName(), "N2");
    EXPECT_EQ(point->ConnectorReference(), 31);
    EXPECT_EQ(point->ConnectorSide(), "Start");
    // Index 2 came with the message, so there is nothing to tell the server.
    EXPECT_EQ(application->ChangeQueue().Events().Count(), 0) << "the message's index was the completed one";
    EXPECT_EQ(context->ErrorCount(), 0);
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // Read again, the point is re-glued in its label: no second label.
    EXPECT_FALSE(Read(*point, Element(R"( ServerReference="CP-12")", kByIndex, "")));
    EXPECT_EQ(Labels().size(), 1u);
    // The attach kind was 2 after the first read, so the existing glue was set again and not
    // merely left as it was.
    EXPECT_EQ(label->Glue().AttachKind, 3);
    EXPECT_EQ(point->DefinitionName(), "");
    EXPECT_EQ(point->ConnectorReference(), 31);
    EXPECT_EQ(point->ConnectorSide(), "");

    // It writes where it hangs, its graphic and its definition's name, never the connector end.
    point->SetDefinitionName("N2");
    const pugi::xml_node written = Written(*point);
    EXPECT_STREQ(written.attribute("ServerReference").value(), "CP-12");
    EXPECT_FALSE(written.attribute("Category"));
    const pugi::xml_node attach = written.child("AssemblyReference").child("Attach");
    EXPECT_STREQ(written.child("AssemblyReference").attribute("ServerReference").value(), "E3");
    // Index and part name both come from the definition the label is glued to.
    EXPECT_STREQ(attach.attribute("PrimitiveIndex").value(), "2");
    EXPECT_STREQ(attach.attribute("PartName").value(), "N2");
    EXPECT_TRUE(written.child("Primitive").child("Point2d"));
    // The point still holds connector reference 31, so its absence from the exact text shows that
    // it is left out on purpose.
    EXPECT_EQ(XmlText(written.child("SubClass")), R"(<SubClass><ConnectorFeature Definition="N2"/></SubClass>)");
}

TEST_F(ConnectPointStateTest, APointOutsideALabelWritesItsGraphicAndDefinitionButNoAttachRecord) {
    const auto point = NewPoint();
    point->SetConnectorReference(12);
    point->SetConnectorSide("End");
    const pugi::xml_node written = Written(*point);
    // Without a server reference the point is identified by its path in the drawing.
    EXPECT_STREQ(written.attribute("ClientId").value(), RUZPath(point->RUZobject()).c_str());
    EXPECT_FALSE(written.child("AssemblyReference"));
    EXPECT_TRUE(written.child("Primitive"));
    // Neither the reference 12 nor the side "End" is written, and as no definition name was set
    // the element stays empty.
    EXPECT_EQ(XmlText(written.child("SubClass")), "<SubClass><ConnectorFeature/></SubClass>");
}

// The completed index goes back to the server when the message had none: the definition was found
// by its name.
TEST_F(ConnectPointStateTest, AnIndexFoundByTheDefinitionsNameQueuesTheModifiedPoint) {
    const auto point = NewPoint();
    // The attach record names the part but gives no index, so the index has to be worked out from
    // the definition that was found.
    Read(*point, Element(R"( ServerReference="CP-12")", R"(<Attach PartName="N2" x="0" y="10"/>)", ""));
    ASSERT_EQ(application->ChangeQueue().Events().Count(), 1);
    // The queued event carries the point's path after gluing, not its earlier path on the sheet.
    EXPECT_EQ(application->ChangeQueue().Events().Item(1)->RUZReference(), RUZPath(point->RUZobject()));
    EXPECT_EQ(context->ErrorCount(), 0);
}

TEST_F(ConnectPointStateTest, AMessageThatCannotPlaceThePointEndsTheReadReportedAndRecorded) {
    struct Case {
        const char* What;
        std::string Element;
        // The expected description, or empty when the case checks just that the failure is
        // recorded and not its wording.
        std::string Text;
    };
    // Each element turns the editable flag off, gives a server reference and asks for the side
    // "End". The first two are applied before the failure and the last is not, which shows how far
    // the read got. The third case has a good attach record, so its missing label means that the
    // flags are read before the gluing.
    const Case cases[] = {
        {"an owner not in the drawing",
         R"(<AnnotationElement ServerReference="CP-12" IsRepresentedObjEditable="FALSE"><AssemblyReference ServerReference="E9">)"
         R"(<Attach PrimitiveIndex="2" x="0" y="10"/></AssemblyReference><SubClass><ConnectorFeature Side="End"/></SubClass>)"
         "</AnnotationElement>",
         "Updating Connect point(ServerId = CP-12) - no parent object to attach the connect point to"},
        {"no attach data", Element(R"( ServerReference="CP-12" IsRepresentedObjEditable="FALSE")", "", R"( Side="End")"),
         "Updating Connect point(ServerId = CP-12) - No attach data for the connect point "},
        {"a connectability that is no Boolean",
         Element(R"( ServerReference="CP-12" IsRepresentedObjEditable="FALSE" IsRepresentedObjConnectable="yes")", kByIndex,
                 R"( Side="End")"),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto point = NewPoint();
        // Cleared so that the single context expected below belongs to this case.
        platform.Trace().Clear();
        // The context goes on collecting errors from case to case, so one more than before is
        // expected, not one in total.
        const int32_t recorded = context->ErrorCount();
        EXPECT_FALSE(Read(*point, c.Element));
        EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"HXConnectorFeature_ReadState"});
        ASSERT_EQ(context->ErrorCount(), recorded + 1);
        const std::string errors = context->Errors();
        if (!c.Text.empty()) {
            EXPECT_NE(errors.find("Number = \"9999\" Description  = \"" + c.Text + "\""), std::string::npos) << errors;
        }
        EXPECT_NE(errors.find("<Proc> HXConnectorFeatureProxy.IHXObject_ReadState </Proc>"), std::string::npos);
        // The failing element is recorded as escaped text.
        EXPECT_NE(errors.find("&lt;AnnotationElement ServerReference=&quot;CP-12&quot;"), std::string::npos);
        EXPECT_EQ(point->ServerId(), "CP-12");
        EXPECT_FALSE(point->IsRepresentedObjEditable());
        EXPECT_TRUE(Labels().empty());
        EXPECT_EQ(point->ConnectorSide(), "") << "the read ended before the connector end";
    }
}

TEST_F(ConnectPointStateTest, TheConnectorEndKeepsAReferenceThatIsNoNumberAndTheFlagsDefaultToTrue) {
    const auto point = NewPoint();
    point->SetConnectorReference(12);
    // A missing reference and one that is no number have the same effect: the earlier 12 stays.
    for (const char* reference : {"", R"( ConnectorReference="abc")"}) {
        EXPECT_FALSE(Read(*point, Element(R"( ServerReference="CP-12")", kByIndex, reference)));
        EXPECT_EQ(point->ConnectorReference(), 12) << reference;
    }
    EXPECT_TRUE(point->IsRepresentedObjEditable());
    EXPECT_TRUE(point->IsRepresentedObjConnectable());

    // Without a reference the point gives up its identity and its map entry.
    EXPECT_NE(map->Item("CP-12"), nullptr);
    // The element has no ServerReference. The rest of it is still read, so the connector reference
    // changes to 31.
    EXPECT_FALSE(Read(*point, Element("", kByIndex, R"( ConnectorReference="31")")));
    EXPECT_EQ(point->ConnectorReference(), 31);
    EXPECT_EQ(point->ServerId(), "");
    EXPECT_EQ(map->Item("CP-12"), nullptr);
    EXPECT_EQ(context->ErrorCount(), 0);
}

// A point hung on itself would be glued into a label that holds it: the read ends there, named,
// with no label made. Parts are not read for a point: each is named as not applied.
TEST_F(ConnectPointStateTest, APointHungOnItselfIsRefusedAndItsPartsAreWarnedOfAsNotApplied) {
    const auto point = NewPoint();
    // A normal read comes first, giving the point a label, a map entry and the side "End" that the
    // refused read must leave alone.
    ASSERT_FALSE(Read(*point, Element(R"( ServerReference="CP-12")", kByIndex, R"( Side="End")")));
    ASSERT_EQ(Labels().size(), 1u);
    context->SetState(ContextState::Modify);
    // Drops what the first read may have traced, so the counts below belong to the second.
    platform.Trace().Clear();
    // The owner named here is the point itself. The element also holds a part and the side
    // "Start", to show what a refused read does with them.
    std::string text = R"(<AnnotationElement ServerReference="CP-12"><AssemblyReference ServerReference="CP-12">)"
                       R"(<Attach x="0" y="10"/></AssemblyReference><SubClass><ConnectorFeature Side="Start"/></SubClass>)"
                       R"(<Parts><AnnotationElement ServerReference="N1" ClientId="C1"/></Parts></AnnotationElement>)";

    EXPECT_FALSE(Read(*point, text));

    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Message, "The item CP-12 cannot hang on itself or on one of its own parts");
    const auto warnings = platform.Trace().Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Text, "XML_IO::OnModify(not applied: ServerId = N1, ClientId = C1)");
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    // The label made by the first read still aims at the definition, so the refusal came before
    // any gluing.
    EXPECT_EQ(RuzAs<IRuzSmartLabel>(labels[0])->Target(1), definition);
    // Still the value of the first read: the second one ended before it reached the connector end.
    EXPECT_EQ(point->ConnectorSide(), "End");
}

// Moving label and point to the pending layer and copying the angles are best effort: a failure of
// any call there leaves the read going on to the connector end.
TEST_F(ConnectPointStateTest, AFailureWhileLayeringOrCopyingAnglesIsPassedOver) {
    const auto element = [](int reference) {
        // Each read gets its own server reference, so that no point takes over the map entry of
        // another.
        return Element(R"( ServerReference="CP-)" + std::to_string(reference) + "\"", kByIndex, R"( Side="End")");
    };
    // A first read changes things that later reads then find ready. Without it the logged calls
    // would not match those of the later reads, and the positions below would be off.
    EXPECT_FALSE(Read(*NewPoint(), element(100)));  // the definition is as every later read finds it
    const auto dry = NewPoint();
    // Started after the point is made, so position 0 in the log is the first engine call of the
    // read itself.
    engine->Calls().StartMemberLog();
    Read(*dry, element(101));
    const std::vector<std::string> log = engine->Calls().MemberLog();
    // Searched from the end, since the last SetOrigin and the last Layer mark the stretch in
    // question.
    const auto placed = std::find(log.rbegin(), log.rend(), "SetOrigin");
    const auto layered = std::find(log.rbegin(), log.rend(), "Layer");
    ASSERT_TRUE(placed != log.rend() && layered != log.rend());
    // For a reverse iterator at index i this difference is i + 1. With SetOrigin at 7 and the last
    // Layer at 12, first is 8 and last is 13, so the loop fails calls 8 to 12 in turn.
    const size_t first = static_cast<size_t>(log.rend() - placed);  // the call after the label's position
    const size_t last = static_cast<size_t>(log.rend() - layered);  // the point's layer, the last
    ASSERT_LT(first, last);
    for (size_t call = first; call < last; ++call) {
        SCOPED_TRACE(log[call]);
        // Made before the failure is set, just as in the dry run, so that creating the point does
        // not shift the positions.
        const auto point = NewPoint();
        // The log counts from 0 and FailCall from 1, hence the added one.
        engine->Calls().FailCall(static_cast<int64_t>(call) + 1);
        EXPECT_FALSE(Read(*point, element(200 + static_cast<int>(call))));
        // The counter runs on across rounds: 1 after the first, 2 after the second. This proves
        // that the chosen call was really reached and failed each time.
        EXPECT_EQ(engine->Calls().FailuresInjected(), static_cast<int64_t>(call - first + 1));
        EXPECT_EQ(point->ConnectorSide(), "End");
    }
    // None of the failures was recorded in the context, so they do not count as errors of the
    // message.
    EXPECT_EQ(context->ErrorCount(), 0);
}

}  // namespace
