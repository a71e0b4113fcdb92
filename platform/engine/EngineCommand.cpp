/*
 * Carries a command from its start to its end by raising events to its subscribers. Events pass
 * through Raise, which counts nesting in raising_. SetDone and Raise both try to finish the
 * command, but only at depth zero, and terminated_ then blocks later events.
 */
#include "platform/engine/EngineCommand.h"

#include "foundation/automation/ScopeGuard.h"

EngineCommand::EngineCommand(std::shared_ptr<EngineCalls> calls, std::weak_ptr<IRuzApplication> application)
    : EngineElement(std::move(calls)), application_(std::move(application)) {}

std::shared_ptr<IRuzApplication> EngineCommand::Application() {
    Enter("Application");
    return application_.lock();
}

bool EngineCommand::Done() { return Read("Done", done_); }

void EngineCommand::SetDone(bool done) {
    Write("Done", done_, done);
    if (raising_ == 0) TerminateIfDone();
}

void EngineCommand::Advise(const std::shared_ptr<IRuzCommandEvents>& events) {
    Enter("Advise");
    subscribers_.Add(events);
}

void EngineCommand::Unadvise(const std::shared_ptr<IRuzCommandEvents>& events) {
    Enter("Unadvise");
    subscribers_.Remove(events);
}

void EngineCommand::Start() {
    Raise([](IRuzCommandEvents& events) { events.Initialize(); });
    Raise([](IRuzCommandEvents& events) { events.Activate(); });
}

void EngineCommand::Interrupt() {
    Raise([](IRuzCommandEvents& events) { events.Deactivate(); });
}

template <class Call>
void EngineCommand::Raise(Call&& call) {
    if (terminated_) return;
    {
        ++raising_;
        // Lowers the depth even when a subscriber throws; a count stuck above zero would keep
        // Terminate from ever being raised.
        ScopeGuard back([this] { --raising_; });
        subscribers_.Raise(call);
    }
    if (raising_ == 0) TerminateIfDone();
}

void EngineCommand::TerminateIfDone() {
    if (!done_ || terminated_) return;
    // Set before raising, so a subscriber that sets Done inside Terminate does not raise it again.
    terminated_ = true;
    subscribers_.Raise([](IRuzCommandEvents& events) { events.Terminate(); });
}
