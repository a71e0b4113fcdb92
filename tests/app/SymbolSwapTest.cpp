// The server swaps pump 1006's symbol for another file while pipe 1011 ends on its connect point
// 1013 (the "swap a pump symbol under its pipe" road of FaultScenarios). A pipe that cannot follow
// the new symbol keeps the old one drawn, hidden and no item any more, instead of ending on a
// deleted symbol.

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "UserServiceInclude/library/HXNames.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "platform/engine/EngineConnector.h"
#include "tests/app/FaultScenarios.h"

namespace {

const Scenario& SwapUnderAPipe() {
    const auto& roads = FaultScenarios();
    return *std::find_if(roads.begin(), roads.end(), [](const Scenario& road) {
        return std::string(road.Name) == "swap a pump symbol under its pipe";
    });
}

std::shared_ptr<IRuzObject> DrawnUnder(ServerDrawing& drawing, const std::string& reference) {
    return ProxyUtilities::FindRUZObject(drawing.engine, drawing.map->Item(reference)->ClientId());
}

TEST(SymbolSwapTest, APipeThatCannotFollowKeepsTheOldSymbolHiddenAndNoItem) {
    const Scenario& road = SwapUnderAPipe();
    // A twin run tells at which engine call the new connect point's label takes the point.
    ServerDrawing twin;
    road.Prepare(twin);
    twin.engine->Calls().StartMemberLog();
    road.Run(twin);
    const auto log = twin.engine->Calls().MemberLog();
    const auto call = std::find(log.begin(), log.end(), "AddDrawingObject");
    ASSERT_NE(call, log.end());

    ServerDrawing drawing;
    road.Prepare(drawing);
    const auto old = DrawnUnder(drawing, "1006");
    const auto point = DrawnUnder(drawing, "1013");
    drawing.engine->Calls().FailCall(call - log.begin() + 1);
    road.Run(drawing);
    drawing.engine->Calls().Disarm();

    const auto replacement = DrawnUnder(drawing, "1006");
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, old);
    EXPECT_FALSE(std::dynamic_pointer_cast<EngineObject>(old)->IsDetached()) << "the pipe ends on a deleted symbol";
    EXPECT_EQ(old->Layer(), HXNames::PendingLayer);
    EXPECT_FALSE(old->IsAttributeSetPresent(HXCnst::kAnnotationItemSet));
    std::shared_ptr<IRuzObject> end, carrier;
    int32_t index = 0;
    RuzAs<IRuzConnector>(DrawnUnder(drawing, "1011"))->GetEnd(1, end, index, carrier);
    EXPECT_EQ(end, point);
    EXPECT_EQ(carrier, old);
    EXPECT_EQ(DrawnUnder(drawing, "1013"), point);
    EXPECT_FALSE(drawing.platform.Trace().Errors().empty());
}

// A message naming the file the pump shows, however it spells the path, swaps nothing: the pump
// stays the symbol it was, its connect point with it.
TEST(SymbolSwapTest, ThePumpsOwnFileNamedAnotherWayKeepsItsSymbol) {
    for (const char* file : {"./Pump.sym", R"(.\Pump.sym)", R"(C:\Symbols\..\Symbols\Pump.sym)", "PUMP.SYM"}) {
        SCOPED_TRACE(file);
        ServerDrawing drawing;
        SwapUnderAPipe().Prepare(drawing);
        const auto pump = DrawnUnder(drawing, "1006");
        const auto point = DrawnUnder(drawing, "1013");

        drawing.Apply(ServerDrawing::Modify("<Modify>" + PlantPump(file) + "</Modify>"));

        EXPECT_EQ(DrawnUnder(drawing, "1006"), pump);
        EXPECT_EQ(DrawnUnder(drawing, "1013"), point);
        for (const auto& e : drawing.platform.Trace().Errors()) ADD_FAILURE() << e.Context << ": " << e.Message;
    }
}

}  // namespace
