/*
 * Checks that building a server call on a session that yields no call object throws error 91, with
 * the given caller name as its source.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/clienttools/ClientWorkspace.h"
#include "tests/support/ServerFixture.h"
#include "workspace/ServerCallBuilder.h"

namespace {

// A session whose client library makes no call.
class CalllessSession : public ClientWorkspace {
public:
    using ClientWorkspace::ClientWorkspace;
    std::shared_ptr<IHXDataServiceCall> NewDataServiceCall() override { return nullptr; }
};

class ServerCallBuilderTest : public ServerTest {};

TEST_F(ServerCallBuilderTest, ASessionThatMakesNoCallFailsWith91FromTheCaller) {
    CalllessSession session(server.Library().shared_from_this());
    try {
        // The constructor itself must throw. FAIL returns from the test, so a construction that
        // succeeds cannot pass unnoticed.
        ServerCallBuilder(session, "Caller");
        FAIL() << "no failure";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), 91);
        EXPECT_EQ(error.Source(), "Caller");
        EXPECT_EQ(error.Description(), "Object variable or With block variable not set");
    }
}

}  // namespace
