#pragma once
// A command the in-memory editor runs for a command class of the library: the object the editor
// hands the class (IRuzCommand), which raises the command's life to its subscribers. The host (or a
// test) plays the editor's part through Start and Interrupt. Setting Done ends the command: the
// command raises Terminate as soon as the outermost event it is raising has returned, so a command
// class that ends itself from inside Activate is terminated after Activate, as the editor does once
// control comes back to it. Made by EngineApplication::NewCommand.
//
//   auto command = engine->NewCommand();
//   abort.Command_Initialize(command);   // the command class subscribes
//   command->Start();                    // Initialize, Activate, and Terminate when it ended itself

#include <cstdint>
#include <memory>

#include "UserServiceInclude/engine/IRuzCommand.h"
#include "foundation/automation/ObserverList.h"
#include "platform/engine/EngineCalls.h"

class EngineCommand : public IRuzCommand, public EngineElement {
public:
    EngineCommand(std::shared_ptr<EngineCalls> calls, std::weak_ptr<IRuzApplication> application);

    std::shared_ptr<IRuzApplication> Application() override;
    bool Done() override;
    void SetDone(bool done) override;
    void Advise(const std::shared_ptr<IRuzCommandEvents>& events) override;
    void Unadvise(const std::shared_ptr<IRuzCommandEvents>& events) override;

    /// The editor starts the command: Initialize, then Activate.
    void Start();
    /// The editor takes the focus from the running command: Deactivate.
    void Interrupt();
    /// True once Terminate has been raised (not counted).
    bool Terminated() const { return terminated_; }

private:
    template <class Call>
    void Raise(Call&& call);
    void TerminateIfDone();

    std::weak_ptr<IRuzApplication> application_;
    ObserverList<IRuzCommandEvents> subscribers_;
    bool done_ = false;
    bool terminated_ = false;
    int32_t raising_ = 0;  // depth of the events being raised
};
