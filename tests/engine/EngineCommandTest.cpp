/*
 * Pins down the order of events in a command's life and when SetDone ends it. Inside an event,
 * termination waits until that event has returned; outside one, it happens within SetDone.
 * CommandLog writes the events into one string, so a single comparison covers both order and
 * count.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/EngineApplication.h"

namespace {

// Logs the command's life, one word per event, and may act inside an event.
class CommandLog : public IRuzCommandEvents {
public:
    void Initialize() override { Log("Initialize"); }
    void Activate() override {
        // Logged before the callback runs, so whatever the callback adds comes after "Activate".
        Log("Activate");
        if (onActivate) onActivate();
    }
    void Deactivate() override { Log("Deactivate"); }
    void Terminate() override { Log("Terminate"); }

    std::string log;
    std::function<void()> onActivate;

private:
    void Log(const char* event) { log += std::string(event) + " "; }
};

TEST(EngineCommandTest, ACommandThatEndsItselfIsTerminatedOnceTheEventItEndedInHasReturned) {
    auto engine = EngineApplication::Create();
    auto command = engine->NewCommand();
    auto events = std::make_shared<CommandLog>();
    command->Advise(events);
    events->onActivate = [&] {
        command->SetDone(true);
        // Written after SetDone has returned. "Terminate" following it proves that the end was put
        // off.
        events->log += "(ended) ";
    };

    command->Start();
    command->Interrupt();  // an ended command hears nothing more

    EXPECT_EQ(events->log, "Initialize Activate (ended) Terminate ");
    EXPECT_TRUE(command->Terminated());
    EXPECT_EQ(command->Application(), engine);
}

TEST(EngineCommandTest, ACommandEndedOutsideItsEventsIsTerminatedAtOnce) {
    auto engine = EngineApplication::Create();
    auto command = engine->NewCommand();
    auto events = std::make_shared<CommandLog>();
    command->Advise(events);

    command->Start();
    command->Interrupt();
    EXPECT_FALSE(command->Terminated());
    command->SetDone(true);
    // Ending a command twice must not log a second "Terminate".
    command->SetDone(true);

    EXPECT_EQ(events->log, "Initialize Activate Deactivate Terminate ");
}

}  // namespace
