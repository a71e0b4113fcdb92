/*
 * Lets transaction tests watch a request from both ends. LoggingSession wraps each data service
 * call it creates in a LoggingCall, which notes the setup steps in one shared log and passes them
 * on to the real call. The request then reaches the server double, where SentRequests reads it
 * back for comparison with ModifyDoc and Item. WritingProxy supplies the change elements in
 * between, so a test controls what is written and when writing fails.
 */
#pragma once
// A drawing on the server ("77" in status "2") with its document proxy, the application object
// published on the engine and an open session on the server double whose calls log how the library
// sets them up, in order ("DrawingCall=True", "Component=...", "RequestText", "Execute(True)" ...).
// WritingProxy stands for any changed item: it writes one "AnnotationElement" naming itself and
// telling whether it was asked to recurse, or fails when told to.

#include <memory>
#include <string>
#include <vector>

#include "documents/HXDocument.h"
#include "platform/clienttools/ClientWorkspace.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/WatchedApplication.h"
#include "xml/XML_IO.h"
#include "xml/XmlProxyState.h"

// Forwards everything to the wrapped call and notes the setters and Execute on the way. The note
// is made before forwarding, so a step that throws still appears in the log.
class LoggingCall : public IHXDataServiceCall {
public:
    LoggingCall(std::shared_ptr<IHXDataServiceCall> call, std::shared_ptr<std::vector<std::string>> log)
        : call_(std::move(call)), log_(std::move(log)) {}

    std::string Component() override { return call_->Component(); }
    void SetComponent(const std::string& component) override {
        log_->push_back("Component=" + component);
        call_->SetComponent(component);
    }
    std::string Method() override { return call_->Method(); }
    void SetMethod(const std::string& method) override {
        log_->push_back("Method=" + method);
        call_->SetMethod(method);
    }
    bool DrawingCall() override { return call_->DrawingCall(); }
    void SetDrawingCall(bool drawingCall) override {
        log_->push_back(std::string("DrawingCall=") + (drawingCall ? "True" : "False"));
        call_->SetDrawingCall(drawingCall);
    }
    std::string RequestText() override { return call_->RequestText(); }
    void SetRequestText(const std::string& text) override {
        // Only the fact that a text was set is logged. Its content is checked on the server side
        // through SentRequests.
        log_->push_back("RequestText");
        call_->SetRequestText(text);
    }
    // Building a request element by element is forwarded without a log entry, as is each getter,
    // so reading a call back does not disturb the expected order.
    void BeginRequest() override { call_->BeginRequest(); }
    void OpenElement(const std::string& name) override { call_->OpenElement(name); }
    void AddAttribute(const std::string& name, const Variant& value) override { call_->AddAttribute(name, value); }
    void CloseElement(const std::string& name) override { call_->CloseElement(name); }
    Variant ClientData() override { return call_->ClientData(); }
    void SetClientData(const Variant& data) override {
        log_->push_back("ClientData=" + data.ToText());
        call_->SetClientData(data);
    }
    void Execute(bool asynchronous) override {
        log_->push_back(std::string("Execute(") + (asynchronous ? "True" : "False") + ")");
        call_->Execute(asynchronous);
    }
    DataServiceCallStatus Status() override { return call_->Status(); }
    std::string ResponseText() override { return call_->ResponseText(); }
    void RaiseError() override { call_->RaiseError(); }
    // Observers register with the wrapped call itself, so its events do not pass through this
    // class.
    void AddObserver(std::weak_ptr<IHXDataServiceCallEvents> observer) override { call_->AddObserver(observer); }
    void RemoveObserver(const std::shared_ptr<IHXDataServiceCallEvents>& observer) override {
        call_->RemoveObserver(observer);
    }

private:
    std::shared_ptr<IHXDataServiceCall> call_;
    // Shared with the session and its other calls, so one log shows the order across several calls
    // and outlives each of them.
    std::shared_ptr<std::vector<std::string>> log_;
};

class LoggingSession : public ClientWorkspace {
public:
    using ClientWorkspace::ClientWorkspace;
    // The qualified call reaches the base class version. An unqualified one would call this
    // override again without end.
    std::shared_ptr<IHXDataServiceCall> NewDataServiceCall() override {
        return std::make_shared<LoggingCall>(ClientWorkspace::NewDataServiceCall(), log);
    }
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

class WritingProxy : public IHXObject {
public:
    explicit WritingProxy(std::string name, std::string serverId = "") : name_(std::move(name)), serverId_(std::move(serverId)) {}

    std::string ServerId() override { return serverId_; }
    int32_t ProxyType() override { return 2; }
    std::shared_ptr<IRuzObject> RUZobject() override { return nullptr; }
    bool Attach(const std::shared_ptr<IRuzObject>&) override { return false; }
    bool Detach() override { return false; }
    bool ReadState(const Variant&, const Variant&) override { return false; }
    bool WriteState(Variant& persistState, bool recurse) override {
        // Takes the element from the variant, fills it in and puts the result back into the same
        // variant as text, which is how the caller receives it.
        const auto element = XML_IO::XMLDomNodeFromVariant(persistState, "AnnotationElement");
        XML_IO::SetAttribute(element->Node, "Name", name_);
        XML_IO::SetAttribute(element->Node, "Recurse", recurse ? "True" : "False");
        // Thrown before the variant is given the finished text, so a failing proxy never hands
        // over its element.
        if (fails) throw AutomationError(5, "WritingProxy", "cannot write");
        XML_IO::VariantToXMLText(element, persistState);
        return true;
    }
    bool IsValid() override { return true; }
    // Existence follows from the server id alone. A proxy made by Proxy() has none, so it is valid
    // but does not yet exist on the server.
    bool Exists() override { return !serverId_.empty(); }

    bool fails = false;

private:
    std::string name_;
    std::string serverId_;
};

class TransactionTest : public EngineFixture {
protected:
    // The engine and the application are linked and the session connected first. The drawing
    // attaches last, to a document already set up as drawing 77.
    TransactionTest() {
        app->SetRUZApplication(engine);
        engine->SetDbserver(app);
        session->Connect();
        watch->workspace = session;
        MakeServerDrawing(*app, document, "77", "2");
        drawing->Attach(document);
    }

    /// The requests the server received, as canonical XML.
    std::vector<std::string> SentRequests();
    /// The element of a writing proxy as the request holds it.
    static std::string Item(const std::string& name, bool recurse) {
        return "<AnnotationElement Name=\"" + name + "\" Recurse=\"" + (recurse ? "True" : "False") + "\"/>";
    }
    /// The request of drawing "77" in status "2" with the change elements given.
    std::string ModifyDoc(const std::string& changes, const std::string& documentId = "77",
                          const std::string& status = "2");
    std::shared_ptr<WritingProxy> Proxy(const std::string& name) { return std::make_shared<WritingProxy>(name); }

    // Members are built in the order they are declared. The server must stay above the session,
    // which takes its library, and the watch above the application made from it.
    TestServer server;
    std::shared_ptr<ApplicationWatch> watch = std::make_shared<ApplicationWatch>();
    std::shared_ptr<CHXDwgApp> app = MakeWatchedApplication(watch);
    // shared_from_this needs the library to be owned by a shared pointer already, or it throws.
    std::shared_ptr<LoggingSession> session = std::make_shared<LoggingSession>(server.Library().shared_from_this());
    std::shared_ptr<HXDocument> drawing = std::make_shared<HXDocument>();
};
