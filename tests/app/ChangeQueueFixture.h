#pragma once
// The fixture drawing as drawing "77" of the server in status "2" (client id "DOC-77"), handed to
// the application object, which has an open session on the server double. Tag makes an engine
// object a proxy of a type, on the server when given a server id; Queue renders the change queue as
// one text ("code key; " per event); Requests gives the requests the server received as canonical
// XML.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "platform/clienttools/ClientWorkspace.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/WatchedApplication.h"
#include "tests/support/XmlText.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"
#include "xml/XML_IO.h"

/// What the test runs as each pass over the change queue starts (`beforePass`, when set); with
/// `markUp` the queue is in mark-up mode (which a session of the server double cannot grant).
struct QueuePasses {
    std::function<void()> beforePass;
    bool markUp = false;
};

/// The application's change queue, doing what `passes` asks.
class PassingChangeQueue : public EngineChangeQueue {
public:
    PassingChangeQueue(CHXDwgApp& application, std::shared_ptr<QueuePasses> passes)
        : EngineChangeQueue(application, application, application, application), passes_(std::move(passes)) {}
    void Send() override {
        if (passes_->beforePass) passes_->beforePass();
        EngineChangeQueue::Send();
    }
    bool IsMarkUp() override { return passes_->markUp || EngineChangeQueue::IsMarkUp(); }

private:
    std::shared_ptr<QueuePasses> passes_;
};

/// The application object answering from `watch`, its change queue doing what `passes` asks.
inline std::shared_ptr<CHXDwgApp> MakeQueueApp(const std::shared_ptr<ApplicationWatch>& watch,
                                              const std::shared_ptr<QueuePasses>& passes) {
    auto application = MakeWatchedApplication(watch);
    application->SetChangeQueue(std::make_unique<PassingChangeQueue>(*application, passes));
    return application;
}

class ChangeQueueTest : public EngineFixture {
protected:
    ChangeQueueTest() {
        session->Connect();
        watch->workspace = session;
        // Equipment writes its symbol's file below the library.
        const auto library = std::make_shared<FolderLibrary>();
        library->path = R"(C:\Symbols)";
        watch->symbolLibrary = library;
        // The queue's business is which items go in which request; an item's own element is its
        // proxy's, tested with it.
        watch->itemProxyTypes = {ProxyTypes::AnnotationItem};
        app->AppOptions().LoadOptions();
        app->SetRUZApplication(engine);
        engine->SetDbserver(app);
        XML_IO::Initialise(app);  // the writers' number formatter, as the application's start gives it
        map = MakeServerDrawing(*app, document, "77", "2");
    }

    /// Tags the object as a proxy of the type; with a server id it is also drawn on the server. A
    /// symbol without a definition file is given one (GiveDefinitionFile), a label its symbol
    /// (GiveLabelSymbol).
    std::shared_ptr<IHXObject> Tag(const std::shared_ptr<IRuzObject>& object, int32_t type,
                                   const std::string& serverId = "") {
        GiveDefinitionFile(object);
        auto proxy = app->InitialiseObjectAsType(object, type);
        GiveLabelSymbol(object);
        if (!serverId.empty()) {
            Attribute(object, "ServerId", Variant(serverId));
            const auto document = std::dynamic_pointer_cast<IRuzGraphic>(object)->Document();
            const auto owner = document == this->document ? map : app->DocumentMaps()->Item(MapKeyOf(document));
            DrawServerItem(*owner, serverId, object);
        }
        return proxy;
    }
    /// Tags the object and gives it a represented server object "R-" + serverId of the location.
    std::shared_ptr<IHXObject> Item(const std::shared_ptr<IRuzObject>& object, int32_t type, const std::string& serverId,
                                    const std::string& location) {
        auto proxy = Tag(object, type, serverId);
        HXPresentedObjectProxy represented;
        represented.Attach(object);
        represented.SetServerIdOnly("R-" + serverId);
        represented.SetServerLocation(location);
        return proxy;
    }
    /// The connect point and carrier at a connector's end.
    static std::pair<std::shared_ptr<IRuzObject>, std::shared_ptr<IRuzObject>> EndOf(IRuzConnector& connector, int32_t end) {
        std::shared_ptr<IRuzObject> connectPoint;
        std::shared_ptr<IRuzObject> carrier;
        int32_t number = 0;
        connector.GetEnd(end, connectPoint, number, carrier);
        return {connectPoint, carrier};
    }
    static void Attribute(const std::shared_ptr<IRuzObject>& object, const char* name, const Variant& value) {
        HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)->Item(name)->SetValue(value);
    }
    static std::string MapKeyOf(const std::shared_ptr<IRuzDocument>& document) {
        const auto set = HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet);
        return HXAnnotationMaps::Key(set->Item("DiagramId")->Value().ToText(),
                                      set->Item("DocumentStatus")->Value().ToText());
    }

    /// The engine reporting one changed object, as the end of a user's edit does.
    void Notify(const std::shared_ptr<IRuzObject>& object, bool isNew) {
        engine->Raise([&](IRuzApplicationEvents& events) { events.NotifyModify({{object, isNew}}); });
    }
    void NotifyDelete(const std::vector<std::shared_ptr<IRuzObject>>& items) {
        engine->Raise([&](IRuzApplicationEvents& events) { events.NotifyDelete(items); });
    }
    void EndSelectToolEdit() {
        engine->Raise([](IRuzApplicationEvents& events) { events.SelectToolModifiedElements(Variant()); });
    }
    void AbortCommand() {
        engine->Raise([](IRuzApplicationEvents& events) { events.CommandAborted(Variant()); });
    }

    std::string Queue() {
        std::string text;
        for (const auto& entry : app->ChangeQueue().Events())
            text += std::to_string(entry.Value->EventType()) + " " + entry.Key.value_or("") + "; ";
        return text;
    }
    std::vector<std::string> Requests() {
        std::vector<std::string> requests;
        for (const auto& request : server.Server().Requests()) requests.push_back(CanonicalXml(request.RequestText));
        return requests;
    }
    /// The request of a drawing with the change elements given.
    std::string ModifyDoc(const std::string& changes, const std::string& documentId = "77",
                          const std::string& status = "2") {
        return CanonicalXml("<ModifyDoc RequestorClientId=\"" + session->SessionID() + "\" DocumentId=\"" +
                            documentId + "\" Status=\"" + status + "\">" + changes + "</ModifyDoc>");
    }

    TestServer server;
    std::shared_ptr<ApplicationWatch> watch = std::make_shared<ApplicationWatch>();
    std::shared_ptr<QueuePasses> passes = std::make_shared<QueuePasses>();
    std::shared_ptr<CHXDwgApp> app = MakeQueueApp(watch, passes);
    std::shared_ptr<ClientWorkspace> session = std::make_shared<ClientWorkspace>(server.Library().shared_from_this());
    std::shared_ptr<HXAnnotationMap> map;
};
