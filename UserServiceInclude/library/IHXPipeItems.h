#pragma once
// The items a pipe of the pipe browser is made of, as the host reaches them through
// IHXPipe::Item(kind, index): its connections, fittings and terminators. The three are alike and
// differ only in the interface, so that the host can tell an item's kind by asking for it. Each also
// offers IHXEventSource, though items publish nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "foundation/automation/AutomationObject.h"

/// What every pipe item answers.
class IHXPipeItem : public virtual AutomationObject {
public:
    /// The item's name, as the server gave it.
    virtual std::string Name() = 0;
    /// Puts "Stockpile <reference> <name>" on the editor's status bar and runs its locate command;
    /// does nothing when app is nothing. Engine failures pass to the caller.
    virtual void Locate(const std::shared_ptr<IHXDwgApp>& app) = 0;
    /// The item's server reference as a number; fails (type mismatch, overflow) when it is not one.
    virtual int32_t oID() = 0;
};

class IHXConnection : public IHXPipeItem {};
class IHXFitting : public IHXPipeItem {};
class IHXTerminator : public IHXPipeItem {};
