#pragma once
// The data-service call of the client-library stand-in. The request is kept as text or as a pugixml
// element tree, whichever was given last; Execute sends it to the server double. A waited call takes
// the answer at once; any other call is queued in the client library and takes its answer when the
// host pumps, then tells the session (drawing calls) or its own observers (the rest).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "foundation/automation/ObserverList.h"
#include "platform/clienttools/ServerDouble.h"

class ClientWorkspace;

class ClientDataServiceCall : public IHXDataServiceCall, public std::enable_shared_from_this<ClientDataServiceCall> {
public:
    explicit ClientDataServiceCall(std::weak_ptr<ClientWorkspace> session) : session_(std::move(session)) {}

    std::string Component() override { return component_; }
    void SetComponent(const std::string& component) override { component_ = component; }
    std::string Method() override { return method_; }
    void SetMethod(const std::string& method) override { method_ = method; }
    bool DrawingCall() override { return drawingCall_; }
    void SetDrawingCall(bool drawingCall) override { drawingCall_ = drawingCall; }
    std::string RequestText() override;
    void SetRequestText(const std::string& text) override;
    void BeginRequest() override;
    void OpenElement(const std::string& name) override;
    void AddAttribute(const std::string& name, const Variant& value) override;
    void CloseElement(const std::string& name) override;
    Variant ClientData() override { return clientData_; }
    void SetClientData(const Variant& data) override { clientData_ = data; }
    void Execute(bool asynchronous) override;
    DataServiceCallStatus Status() override { return status_; }
    std::string ResponseText() override { return responseText_; }
    void RaiseError() override;

    void AddObserver(std::weak_ptr<IHXDataServiceCallEvents> observer) override { observers_.Add(std::move(observer)); }
    void RemoveObserver(const std::shared_ptr<IHXDataServiceCallEvents>& observer) override {
        observers_.Remove(observer);
    }

private:
    /// Takes the server's answer: status, response and failure.
    void Take(const ServerAnswer& answer, DataServiceCallStatus status);
    /// Ends a call that was not waited for and tells exactly one route.
    void Complete(const ServerAnswer& answer, bool drawingCall);

    std::weak_ptr<ClientWorkspace> session_;
    std::string component_;
    std::string method_;
    bool drawingCall_ = false;
    bool requestIsTree_ = false;
    std::string requestText_;
    pugi::xml_document requestTree_;
    std::vector<pugi::xml_node> openElements_;
    Variant clientData_;
    DataServiceCallStatus status_ = DataServiceCallStatus::NotStarted;
    bool awaitingAnswer_ = false;
    std::string responseText_;
    int32_t errorNumber_ = 0;
    std::string errorText_;
    ObserverList<IHXDataServiceCallEvents> observers_;
};
