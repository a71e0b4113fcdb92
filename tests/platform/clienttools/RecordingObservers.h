/*
 * Keeps a readable log of session events and of data service call events, each line starting with
 * the event's name and followed by its arguments, parted by spaces. Each observer has its own
 * list, so the order between a session observer and a call observer cannot be read from them.
 */
#pragma once
// Observers that write each event they hear as one line, so a test compares the whole sequence at
// once.

#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "UserServiceInclude/library/IHXWorkspace.h"

class RecordingSessionObserver : public IHXWorkspaceEvents {
public:
    std::vector<std::string> Events;

    void OnChangeStatus(WorkspaceStatus status) override {
        // The status goes in as its number, so expected lines change if the enumeration is
        // renumbered.
        Events.push_back("ChangeStatus " + std::to_string(static_cast<int>(status)));
    }
    void OnCompleteDataServiceCall(const std::shared_ptr<IHXDataServiceCall>& request) override {
        // Method and status are read while the event runs, so the line keeps the status of that
        // moment even if the request changes later.
        Events.push_back("CompleteDataServiceCall " + request->Method() + " " +
                         std::to_string(static_cast<int>(request->Status())));
    }
    void OnDSUpdateEvent(const std::string& text, const std::string& xml) override {
        Events.push_back("DSUpdate " + text + " " + xml);
    }
    void OnErrorMessage(const std::string& message) override { Events.push_back("ErrorMessage " + message); }
    void OnKBDialogRequest(const ObjectPtr& request) override {
        // Records only whether an object came with the request, not which one.
        Events.push_back(std::string("KBDialogRequest ") + (request ? "object" : "nothing"));
    }
    void OnStatusMessage(const std::string& message) override { Events.push_back("StatusMessage " + message); }
    void OnTraceMessage(const std::string& message) override { Events.push_back("TraceMessage " + message); }
    void OnWarningMessage(const std::string& message) override { Events.push_back("WarningMessage " + message); }
};

class RecordingCallObserver : public IHXDataServiceCallEvents {
public:
    std::vector<std::string> Events;

    void OnComplete(const std::shared_ptr<IHXDataServiceCall>& request) override {
        Events.push_back("Complete " + request->Method() + " " + std::to_string(static_cast<int>(request->Status())));
    }
};
