#include <functional>
#include <memory>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/EngineApplication.h"

namespace {

// Logs the command's life, one word per event, and may act inside an event.
class CommandLog : public IRuzCommandEvents {
public:
    void Initialize() override { Log("Initialize"); }
    void Activate() override {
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
    command->SetDone(true);

    EXPECT_EQ(events->log, "Initialize Activate Deactivate Terminate ");
}

}  // namespace

// A command class as the editor makes one for a registered number: its log subscribes to the
// command it is handed.
struct LoggingCommandClass {
    std::shared_ptr<CommandLog> events = std::make_shared<CommandLog>();
};

// A library that asks for a command while the editor is idle.
struct IdleRunsCommand : IRuzApplicationEvents {
    IdleRunsCommand(EngineApplication& engine, std::string& log) : engine(engine), log(log) {}
    void InIdle(const ObjectPtr&) override {
        engine.RunCommand(12078);
        log += "(idle returns) ";
    }
    EngineApplication& engine;
    std::string& log;
};

TEST(EngineCommandTest, ARegisteredCommandStartsAtOnceOrWhenTheEventThatAskedForItHasReturned) {
    auto engine = EngineApplication::Create();
    std::string log;
    int made = 0;
    bool stays = false;
    std::weak_ptr<LoggingCommandClass> lastMade;
    engine->RegisterCommand(12078, [&](const std::shared_ptr<EngineCommand>& command) {
        ++made;
        auto instance = std::make_shared<LoggingCommandClass>();
        instance->events->onActivate = [&, command] {
            log += "(activated) ";
            if (!stays) command->SetDone(true);
        };
        command->Advise(instance->events);
        lastMade = instance;
        return instance;
    });

    engine->RunCommand(12078);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log, "(activated) ");
    EXPECT_TRUE(lastMade.expired()) << "an ended command is let go";

    auto idle = std::make_shared<IdleRunsCommand>(*engine, log);
    engine->Advise(idle);
    log.clear();
    engine->RaiseIdle();
    EXPECT_EQ(log, "(idle returns) (activated) ");

    stays = true;  // its dialog hidden, say: the editor keeps the running command
    engine->RaiseIdle();
    EXPECT_FALSE(lastMade.expired());
    engine->RunCommand(4711);  // no class registered: only recorded
    EXPECT_EQ(made, 3);
    EXPECT_EQ(engine->CommandsRun(), (std::vector<int32_t>{12078, 12078, 12078, 4711}));
    engine->Quit();
    EXPECT_TRUE(lastMade.expired()) << "the editor's exit lets go of a running command";
}
