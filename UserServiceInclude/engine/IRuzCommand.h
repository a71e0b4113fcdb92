#pragma once
// The engine's command framework as a command class of the library sees it. The editor runs such a
// command by making the class and handing it a command object (the class passes it on to the
// command control of its dialog), then raises the command's life to whoever subscribed: Initialize
// once, Activate when the command starts running, Deactivate when the editor takes the focus from
// it, and Terminate once, when it ends. A command ends itself by setting Done; the editor then
// terminates it as soon as the event it is running in has returned.
// Numbers in the comments are the command control's dispatch numbers.

#include <memory>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "foundation/automation/AutomationObject.h"

/// The life of a command, raised by the editor on the host thread.
class IRuzCommandEvents : public virtual AutomationObject {
public:
    virtual void Initialize() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void Terminate() = 0;
};

class IRuzCommand : public virtual AutomationObject {
public:
    /// The engine application the command runs in; its dbserver is the library's application
    /// object. (1)
    virtual std::shared_ptr<IRuzApplication> Application() = 0;
    /// True once the command has asked to end. (3)
    virtual bool Done() = 0;
    /// True ends the command: Terminate follows once the running event returns, or at once when
    /// none is running. Ending an ended command changes nothing. (3)
    virtual void SetDone(bool done) = 0;
    /// Subscribes to the command's life; the command does not keep the subscriber alive.
    virtual void Advise(const std::shared_ptr<IRuzCommandEvents>& events) = 0;
    /// Ends a subscription; nothing happens for one that is not subscribed.
    virtual void Unadvise(const std::shared_ptr<IRuzCommandEvents>& events) = 0;
};
