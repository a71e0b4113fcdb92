#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "platform/engine/EngineCalls.h"
#include "tests/support/ServerDrawing.h"

namespace {

// The presented object an item handed out goes with the item's engine object, however that goes:
// a write is refused with the engine's error, reported as any failing engine call is, and a read
// gives what a failed read gives, so that the object no longer exists.
TEST(RepresentedObjectTest, ThePresentedObjectOfAGoneItemTakesNoWrite) {
    const struct {
        const char* way;
        std::function<void(ServerDrawing&)> go;
    } cases[] = {
        {"deleted by the user", [](ServerDrawing& drawing) { drawing.Item("Line2")->Delete(); }},
        {"deleted by the server",
         [](ServerDrawing& drawing) {
             drawing.Apply(ServerDrawing::Modify(R"(<Delete><AnnotationElement ServerReference="A2"/></Delete>)"));
         }},
        {"its drawing closed", [](ServerDrawing& drawing) { drawing.document->Close(false); }},
    };
    for (const auto& cell : cases) {
        SCOPED_TRACE(cell.way);
        ServerDrawing drawing;
        const auto item = QueryInterface<IHXAnnotationItem>(drawing.app->NewProxyFromObject(drawing.Item("Line2")));
        const auto represented = RequireObject(item).Represents();
        ASSERT_NE(represented, nullptr);
        represented->SetServerId("R-A2");
        represented->SetObjectName("Before");
        ASSERT_TRUE(represented->Exists());
        cell.go(drawing);
        ASSERT_EQ(ErrorContexts(drawing.platform.Trace()), std::vector<std::string>{});

        represented->SetObjectName("After");
        EXPECT_FALSE(represented->Exists());
        EXPECT_EQ(represented->ObjectName(), "");
        EXPECT_EQ(ErrorContexts(drawing.platform.Trace()),
                  (std::vector<std::string>{"let HXPresentedObjectProxy::IHXPresentedObject_ObjectName",
                                            "get HXPresentedObjectProxy::IHXPresentedObject_ServerId",
                                            "get HXPresentedObjectProxy::IHXPresentedObject_ObjectName"}));
        for (const auto& error : drawing.platform.Trace().Errors()) EXPECT_EQ(error.Number, kEngineCallFailed);
    }
}

}  // namespace
