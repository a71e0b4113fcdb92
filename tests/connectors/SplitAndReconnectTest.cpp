#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "connectors/GappingRoutines.h"
#include "connectors/HXConnectorFeatDefProxy.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "connectors/HXConnectorProxy.h"
#include "connectors/SymbolAndConnectorUtilities.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "core/StoredKinds.h"
#include "documents/HXDocument.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineLinearPrimitives.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

using ProxyUtilities::RUZPath;

// Pipe "C3" of the server drawing "D1" runs (0, 0), (5, 0), (10, 0). Vessel1 ("V1") carries two
// connect-point definitions and nothing else: Left at (0, 0) leaving at pi and Right at (10, 0)
// leaving at 0; the pipe's finish ends on a connect point glued to Right.
class SplitAndReconnectTest : public ItemProxyTest {
protected:
    SplitAndReconnectTest() {
        pipe->SetVertices(3, {0, 0, 5, 0, 10, 0}, {1, 1, 1});
        Tag(vessel, ProxyTypes::EquipmentItem, "V1");
        std::tie(proxy, point) = Line(vessel, pipe, "C3", "CP1");
        left = vessel->HeldObjects().Item("Left");
        right = vessel->HeldObjects().Item("Right");
    }

    // The line's proxy, and the connect point its finish ends on, glued to the symbol's Right.
    std::pair<std::shared_ptr<HXConnectorProxy>, std::shared_ptr<EngineGraphic>> Line(
        const std::shared_ptr<EngineObject>& symbol, const std::shared_ptr<EngineConnector>& line,
        const std::string& lineReference, const std::string& pointReference) {
        Tag(line, ProxyTypes::Connector, lineReference);
        const auto lineProxy = std::dynamic_pointer_cast<HXConnectorProxy>(application->NewProxyFromObject(line));
        lineProxy->SetFlowDirection(0);
        Definition(symbol, "Left", 0, 0, 3.14159265358979);
        const auto definition = Definition(symbol, "Right", 10, 0, 0);
        const auto holder = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d));
        holder->AddTarget(definition);
        const auto end = std::dynamic_pointer_cast<EngineGraphic>(sheet->Add(ruzPoint2d));
        RuzAs<IRuzPoint>(end)->SetOrigin(10, 0);
        holder->AddDrawingObject(end);
        Tag(end, ProxyTypes::ConnectorFeature, pointReference);
        line->ConnectEnd(1, end, symbol);
        return {lineProxy, end};
    }

    void Tag(const std::shared_ptr<IRuzObject>& object, int32_t type, const std::string& reference) {
        application->InitialiseObjectAsType(object, type);
        HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)->Item("ServerId")->SetValue(Variant(reference));
        DrawServerItem(*map, reference, object);
    }

    std::shared_ptr<IRuzObject> Definition(const std::shared_ptr<EngineObject>& symbol, const std::string& name, double x,
                                           double y, double angle) {
        const auto definition = symbol->Add(ruzPoint2d, name);
        RuzAs<IRuzPoint>(definition)->SetOrigin(x, y);
        application->InitialiseObjectAsType(definition, ProxyTypes::ConnectorFeatureDefinition);
        HXCnst::GetAttributeSet(definition, HXCnst::kConnFeatureDefSet)->Item("Name")->SetValue(Variant(name));
        const auto angles = definition->AttributeSets()->Add(HXCnst::kConnectAnglesSet);
        angles->Add("A1", VariantType::Double)->SetValue(Variant(angle));
        angles->Add("AngleCount", VariantType::Int32)->SetValue(Variant(1));
        return definition;
    }

    std::string Mapped(const std::string& reference) {
        const auto entry = map->Item(reference);
        return entry ? entry->ClientId() : "";
    }

    std::shared_ptr<EngineConnector> pipe = std::static_pointer_cast<EngineConnector>(connector);
    std::shared_ptr<EngineObject> vessel = sheet->Add(ruzSymbol2d, "Vessel1");
    std::shared_ptr<HXConnectorProxy> proxy;
    std::shared_ptr<IRuzObject> left, right;
    std::shared_ptr<EngineGraphic> point;
};

TEST_F(SplitAndReconnectTest, ASplitLineGivesUpItsIdentityAndItsHalvesAreNewItems) {
    const std::string path = RUZPath(pipe);
    std::shared_ptr<IHXConnector> first, second;
    const auto record = proxy->DoSplit(5, 0, first, second);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ServerId(), "C3");
    EXPECT_EQ(record->ProxyType(), ProxyTypes::Connector);
    EXPECT_EQ(Mapped("C3"), "");
    for (const auto& half : {first, second}) {
        const auto item = QueryInterface<IHXAnnotationItem>(half);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ProxyType(), ProxyTypes::Connector);
        const auto object = item->RUZobject();
        EXPECT_TRUE(object->IsAttributeSetPresent(HXCnst::kAnnotationItemSet));
        EXPECT_TRUE(object->IsAttributeSetPresent(HXCnst::kPresentedObjectSet));
        const auto represented = item->Represents();
        ASSERT_NE(represented, nullptr);
        EXPECT_EQ(represented->ServerId(), "");
        EXPECT_EQ(represented->ObjectName(), "");
        EXPECT_EQ(represented->ClientId(), RUZPath(object) + "!Represents");
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // OnSplit alone: the identity goes, the answer is False.
    const auto other = sheet->Add(ruzConnector2d);
    Tag(other, ProxyTypes::Connector, "C4");
    EXPECT_FALSE(std::dynamic_pointer_cast<HXConnectorProxy>(application->NewProxyFromObject(other))->OnSplit());
    EXPECT_EQ(Mapped("C4"), "");
}

// The halves keep what the line was (its category and flow), and what hung on it hangs on the half
// it lies on, at the same point: the halves' constructs carry it to the server. A label glued to the
// pipe as a whole (as the server hangs one without a point) goes on the line of its half too.
TEST_F(SplitAndReconnectTest, TheHalvesKeepTheLinesKindAndFlowAndWhatHungOnIt) {
    proxy->SetCategory("Process");
    proxy->SetFlowDirection(FlowDirections::Bidirectional);
    const auto hung = [&](const std::shared_ptr<IRuzObject>& target, double x, const std::string& reference) {
        const auto label = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d));
        label->AddTarget(target);
        label->SetAttachPoint(StoredKinds::kAttachAtPoint, Variant(x), Variant(0.0));
        Tag(label, ProxyTypes::Label, reference);
        return label;
    };
    const auto west = hung(pipe->LineString(), 2, "L8"), east = hung(pipe->LineString(), 8, "L9");
    const auto whole = hung(pipe, 9, "L10");
    std::shared_ptr<IHXConnector> first, second;
    ASSERT_NE(proxy->DoSplit(5, 0, first, second), nullptr);
    std::shared_ptr<IRuzObject> lines[2];
    for (int32_t index = 0; index < 2; ++index) {
        const auto half = std::dynamic_pointer_cast<HXConnectorProxy>(index == 0 ? first : second);
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->Category(), "Process");
        EXPECT_EQ(half->FlowDirection(), FlowDirections::Bidirectional);
        lines[index] = RuzAs<IRuzConnector>(half->RUZobject())->LineString();
    }
    EXPECT_EQ(west->Target(1), lines[0]);
    EXPECT_EQ(east->Target(1), lines[1]);
    ASSERT_EQ(whole->TargetCount(), 1);
    EXPECT_EQ(whole->Target(1), lines[1]);
    double x = 0, y = 0;
    east->GetAttachPoint(0, x, y);
    EXPECT_EQ(x, 8);
    whole->GetAttachPoint(0, x, y);
    EXPECT_EQ(x, 9);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// Each half keeps the gaps that lie on it where they were, and of a gap across the split the part
// that lies on it: a split inside a gap leaves the user's gap on both sides of it.
TEST_F(SplitAndReconnectTest, TheHalvesKeepWhatOfEachGapLiesOnThem) {
    GappingRoutines::SetGapSegments(document, pipe, {0.2, 0.4, 0.9, 1.1, 1.4, 1.6});
    std::shared_ptr<IHXConnector> first, second;
    ASSERT_NE(proxy->DoSplit(5, 0, first, second), nullptr);
    const auto gapsOf = [](const std::shared_ptr<IHXConnector>& half) {
        std::vector<double> ends;
        for (const auto& gap : GappingRoutines::GetGapEnds(QueryInterface<IHXObject>(half)->RUZobject()))
            ends.insert(ends.end(), {gap.X1, gap.Y1, gap.X2, gap.Y2});
        return ends;
    };
    EXPECT_EQ(gapsOf(first), (std::vector<double>{1, 0, 2, 0, 4.5, 0, 5, 0}));
    EXPECT_EQ(gapsOf(second), (std::vector<double>{5, 0, 5.5, 0, 7, 0, 8, 0}));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(SplitAndReconnectTest, AFailingSplitStillGivesTheRecordAndNoHalves) {
    // A twin line, split first, tells at which engine call the split comes.
    const auto twin = std::static_pointer_cast<EngineConnector>(sheet->Add(ruzConnector2d));
    twin->SetVertices(3, {0, 0, 5, 0, 10, 0}, {1, 1, 1});
    Tag(twin, ProxyTypes::Connector, "C9");
    const auto twinProxy = std::dynamic_pointer_cast<HXConnectorProxy>(application->NewProxyFromObject(twin));
    twinProxy->SetFlowDirection(0);
    std::shared_ptr<IHXConnector> first, second;
    engine->Calls().StartMemberLog();
    twinProxy->DoSplit(5, 0, first, second);
    const auto log = engine->Calls().MemberLog();
    const auto split = std::find(log.begin(), log.end(), "Split");
    ASSERT_NE(split, log.end());

    first.reset();
    second.reset();
    engine->Calls().FailCall(split - log.begin() + 1);
    const auto record = proxy->DoSplit(5, 0, first, second);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ServerId(), "C3");
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"IHXConnector_DoSplit(Split the connector)"});
}

TEST_F(SplitAndReconnectTest, TheRangeObjectIsTheSymbolWhatTheEndsLabelWatchesLiesIn) {
    EXPECT_EQ(HXConnectorProxy::FindRangeObject(point), vessel);
    const auto loose = sheet->Add(ruzPoint2d);
    EXPECT_EQ(HXConnectorProxy::FindRangeObject(loose), loose);
    const auto adrift = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d));
    const auto inside = sheet->Add(ruzPoint2d);
    adrift->AddDrawingObject(inside);
    EXPECT_EQ(HXConnectorProxy::FindRangeObject(inside), nullptr);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Message, "Cannot identify watched object");
    EXPECT_EQ(errors[0].Context, "FindRangeObject");

    // Of the definitions within 0.01 of the wanted angle, the nearest; none beyond the window.
    double x = 0, y = 0;
    int32_t index = -5;
    EXPECT_EQ(HXConnectorProxy::ClosestFeatureWithAngle(9, 1, 0.005, x, y, index, vessel, *engine), right);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(HXConnectorProxy::ClosestFeatureWithAngle(9, 1, 6.28, x, y, index, vessel, *engine), nullptr);  // no wrap-around
    EXPECT_EQ(x, 9);
    EXPECT_EQ(HXConnectorProxy::ClosestFeatureWithAngle(9, 1, 3.14, x, y, index, vessel, *engine), left);

    // A body nearer than any definition carries no allowed angles: it is no connect point.
    const auto body = std::static_pointer_cast<EngineLine>(vessel->Add(ruzLine2d, "Body"));
    body->SetStartPoint(9, 0.5);
    body->SetEndPoint(9, 1.5);
    EXPECT_EQ(HXConnectorProxy::ClosestFeatureWithAngle(9, 1, 0.005, x, y, index, vessel, *engine), right);
}

TEST_F(SplitAndReconnectTest, AnEndIsMovedOntoANewPointAndTheDrawingsTransactionRecordsAll) {
    for (const char* side : {"start", "END", ""}) proxy->Reconnect(point, side, 0);
    EXPECT_EQ(Mapped("CP1"), RUZPath(point));

    const auto drawing = std::dynamic_pointer_cast<HXDocument>(application->NewProxyFromObject(document));
    ASSERT_NE(drawing, nullptr);
    const int32_t calls = server.Server().CallCount();
    proxy->Reconnect(point, "End", 0);
    EXPECT_EQ(Mapped("CP1"), "");
    std::shared_ptr<IRuzObject> attached, carrier;
    int32_t index = 0;
    pipe->GetEnd(1, attached, index, carrier);
    ASSERT_NE(attached, nullptr);
    EXPECT_NE(attached, point);
    EXPECT_EQ(carrier, vessel);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(pipe->HorizontalVertical(1));
    EXPECT_EQ(pipe->RangeClearance(), 0.002);
    const auto made = QueryInterface<IHXAnnotationItem>(application->NewProxyFromObject(attached));
    EXPECT_EQ(made->Represents()->ObjectType(), "Dynamic-End-Point");
    EXPECT_EQ(made->Represents()->ClientId(), RUZPath(attached) + "!Represents");
    EXPECT_FALSE(drawing->IsActive());
    const auto sent = RequestsSince(server.Server(), calls);
    ASSERT_EQ(sent.size(), 1u);
    std::string operations;
    pugi::xml_document request;
    request.load_string(sent[0].substr(sent[0].find('<')).c_str());
    for (pugi::xml_node operation : request.first_child().children()) operations += std::string(operation.name()) + " ";
    EXPECT_EQ(operations, "Delete Construct Modify ");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// The end goes to the definition of the name its old point had, whatever the angle says (0, Right's
// own); by angle only when the point names none, or one the symbol lacks.
TEST_F(SplitAndReconnectTest, AnEndGoesToTheDefinitionOfItsPointsNameBeforeOneOfItsAngle) {
    const struct {
        const char* name;
        std::shared_ptr<IRuzObject> expected;
    } cases[] = {{"Left", left}, {"", right}, {"Nozzle9", right}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        std::shared_ptr<IRuzObject> attached, carrier;
        int32_t index = 0;
        pipe->GetEnd(1, attached, index, carrier);
        ASSERT_NE(attached, nullptr);
        const auto old = std::dynamic_pointer_cast<HXConnectorFeatureProxy>(application->NewProxyFromObject(attached));
        ASSERT_NE(old, nullptr);
        old->SetDefinitionName(each.name);
        proxy->Reconnect(attached, "End", 0);
        pipe->GetEnd(1, attached, index, carrier);
        ASSERT_NE(attached, nullptr);
        const auto label = std::dynamic_pointer_cast<EngineSmartLabel>(attached->Parent());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Target(1), each.expected);
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// The server deletes the point the end left: kept, it stayed drawn in its label under a reference
// no map named, when a swapped symbol's pipe was moved to the new symbol.
TEST_F(SplitAndReconnectTest, ThePointTheEndLeftGoesFromTheDrawingWithItsLabel) {
    const auto holder = point->ParentObject();
    ASSERT_EQ(holder->Kind(), ruzSmartLabel2d);
    proxy->Reconnect(point, "End", 0);
    EXPECT_TRUE(point->IsDetached());
    EXPECT_TRUE(holder->IsDetached());
    EXPECT_EQ(Mapped("CP1"), "");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// Once its transaction is begun, a failing reconnect still commits it: the drawing's next change is
// sent at once instead of being collected for ever.
TEST_F(SplitAndReconnectTest, AFailureAfterTheTransactionBeganStillSendsItAndLeavesNoneOpen) {
    // A twin line on a twin symbol, reconnected first, tells at which engine call the first setting
    // of the line comes.
    const auto twinSymbol = sheet->Add(ruzSymbol2d, "Vessel2");
    Tag(twinSymbol, ProxyTypes::EquipmentItem, "V2");
    const auto twinPipe = std::static_pointer_cast<EngineConnector>(sheet->Add(ruzConnector2d));
    twinPipe->SetVertices(3, {0, 0, 5, 0, 10, 0}, {1, 1, 1});
    const auto [twin, twinPoint] = Line(twinSymbol, twinPipe, "C8", "CP8");
    engine->Calls().StartMemberLog();
    twin->Reconnect(twinPoint, "End", 0);
    const auto log = engine->Calls().MemberLog();
    const auto setting = std::find(log.begin(), log.end(), "RangeClearance");
    ASSERT_NE(setting, log.end());

    const auto drawing = std::dynamic_pointer_cast<HXDocument>(application->NewProxyFromObject(document));
    const int32_t calls = server.Server().CallCount();
    engine->Calls().FailCall(setting - log.begin() + 1);
    proxy->Reconnect(point, "End", 0);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"Reconnect"});
    EXPECT_FALSE(drawing->IsActive());
    EXPECT_EQ(RequestsSince(server.Server(), calls).size(), 1u);  // what was recorded went

    const int32_t next = server.Server().CallCount();
    drawing->BeginUpdate();
    drawing->ModifyObject(application->NewProxyFromObject(pump));
    drawing->CommitUpdate();
    EXPECT_EQ(RequestsSince(server.Server(), next).size(), 1u);
}


// Until the new point is whole and the old one off the map, a failure leaves the end on the old point,
// which the map still names, and nothing half made; after it, the end still moves and the old point
// still goes (or, kept, is no item any more).
TEST_F(SplitAndReconnectTest, AFailingReconnectLeavesTheEndOnAPointTheMapNames) {
    const struct {
        const char* After;   // the first call of the member after the first call of this one fails
        const char* Member;
        bool Moved;
    } cases[] = {{"Points.Add", "AddDrawingObject", false},   // the new point's label takes it
                 {"Points.Add", "AttributeSets.Add", false},  // the new point's allowed angles
                 {"AddDrawingObject", "Document", false},     // the old point's record
                 {"AddDrawingObject", "RangeClearance", true},
                 {"AddDrawingObject", "Delete", true}};       // the old point's label
    // A twin line on a twin symbol, reconnected first, tells at which engine call each member comes.
    const auto lineOnSymbol = [&](const std::string& number) {
        const auto symbol = sheet->Add(ruzSymbol2d, "Vessel" + number);
        Tag(symbol, ProxyTypes::EquipmentItem, "V" + number);
        const auto line = std::static_pointer_cast<EngineConnector>(sheet->Add(ruzConnector2d));
        line->SetVertices(3, {0, 0, 5, 0, 10, 0}, {1, 1, 1});
        return std::tuple_cat(Line(symbol, line, "C" + number, "CP" + number), std::make_tuple(line));
    };
    const auto [twin, twinPoint, twinLine] = lineOnSymbol("10");
    engine->Calls().StartMemberLog();
    twin->Reconnect(twinPoint, "End", 0);
    const auto log = engine->Calls().MemberLog();
    int number = 20;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Member);
        const auto [line, old, engineLine] = lineOnSymbol(std::to_string(++number));
        const std::string reference = "CP" + std::to_string(number), path = RUZPath(old);
        const size_t objects = sheet->HeldObjects().Count();
        const auto call = std::find(std::find(log.begin(), log.end(), test.After), log.end(), test.Member);
        ASSERT_NE(call, log.end());
        engine->Calls().FailCall(call - log.begin() + 1);
        line->Reconnect(old, "End", 0);
        engine->Calls().Disarm();
        std::shared_ptr<IRuzObject> attached, carrier;
        int32_t index = 0;
        engineLine->GetEnd(1, attached, index, carrier);
        if (!test.Moved) {
            EXPECT_EQ(attached, old);
            EXPECT_EQ(Mapped(reference), path);
            EXPECT_EQ(sheet->HeldObjects().Count(), objects) << "a half-made point is left";
            continue;
        }
        ASSERT_NE(attached, nullptr);
        EXPECT_NE(attached, old);
        EXPECT_EQ(Mapped(reference), "");
        EXPECT_TRUE(old->IsDetached() || !old->IsAttributeSetPresent(HXCnst::kAnnotationItemSet));
    }
}

}  // namespace
