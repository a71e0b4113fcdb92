#pragma once
// What the three levels of the stockpile (organisations, an organisation's views, a view's objects)
// share: each owns an event manager that its IHXEventSource forwards to, and each fills itself the
// same way. Its request goes out asynchronously, only while the session is open, through a call
// kept as the level's refresh request; the call's own OnComplete brings the reply back to the level,
// which applies it and publishes event 1. A newer request replaces the kept call and stops listening
// to the older one, so only the newest reply is ever applied; after a reply the level lets go only
// of the call it handled, so a subscriber may refresh again from inside the event.
//
// A level supplies its session, its method, how it writes its request and how it applies the
// reply. The levels are library-internal: the host sees them through the IHXStockpile interfaces.

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "UserServiceInclude/library/IHXEventSource.h"
#include "UserServiceInclude/library/IHXWorkspace.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/KeyedCollection.h"
#include "workspace/HXEventManager.h"
#include "xml/XmlDom.h"

class CStockpileLevel : public IHXEventSource,
                        public IHXDataServiceCallEvents,
                        public std::enable_shared_from_this<CStockpileLevel> {
public:
    // IHXEventSource, through the level's event manager.
    int32_t Subscribe(const std::shared_ptr<IHXEventSink>& sink) override;
    void UnSubscribe(int32_t cookie) override;

    /// The reply to the kept call: applied (a failure is reported and stops it there, without the
    /// event), then the call is let go unless the level keeps it. The completion of any other call
    /// is ignored.
    void OnComplete(const std::shared_ptr<IHXDataServiceCall>& request) override;

    /// The session the level's requests go through; fails when the level has lost its owner.
    virtual std::shared_ptr<IHXWorkspace> Session() = 0;
    /// The call of the last request; nothing before the first, and after a reply where the level
    /// lets go of it.
    const std::shared_ptr<IHXDataServiceCall>& RefreshRequest() const { return refreshRequest_; }

protected:
    /// `className` names the level in reports; `keepsRequestAfterReply` says whether the refresh
    /// request is still kept once its reply is applied.
    CStockpileLevel(const char* className, bool keepsRequestAfterReply);

    /// The server method of the level's request.
    virtual const char* Method() const = 0;
    /// Writes the request into the call (its component, method and DrawingCall are set).
    virtual void WriteRequest(IHXDataServiceCall& call) = 0;
    /// Applies the reply's root element and publishes; a failure passes to OnComplete.
    virtual void ApplyReply(const XmlDocumentPtr& document, pugi::xml_node root) = 0;

    /// Sends the level's request when the session is open; does nothing otherwise. Failures are
    /// reported with the context class "::RequestOpen".
    void RequestOpen();
    /// Publishes event 1 with the one argument given.
    void Publish(const std::string& argument);
    /// Runs a refresh: True, or False after a failure reported with the class as source and
    /// `context`.
    template <class Body>
    bool RefreshUnderTrap(const char* context, Body&& body) {
        return TrapWith(
            false,
            [&] {
                body();
                return true;
            },
            [&](const AutomationError& error) { ReportAsClass(error, context); });
    }
    /// The text of an attribute the reply must carry; fails when the node is no element carrying it.
    std::string RequiredAttribute(const pugi::xml_node& node, const char* name) const;
    /// The item at a position, or under a key given as text; failures pass to the caller.
    template <class T>
    static const T& ItemAt(const KeyedCollection<T>& items, const Variant& index) {
        if (index.Type() == VariantType::String) return items.Item(index.ToText());
        return items.Item(index.ToInt32());
    }
    /// This level as its own class.
    template <class Level>
    std::shared_ptr<Level> Self() {
        return std::static_pointer_cast<Level>(shared_from_this());
    }
    const char* ClassName() const { return className_; }

private:
    std::string Context(const char* procedure) const;
    void ReportAsClass(const AutomationError& error, const char* context) const;
    /// Keeps the new call in place of the old one and listens to it only.
    void KeepRequest(const std::shared_ptr<IHXDataServiceCall>& call);

    const char* className_;
    bool keepsRequestAfterReply_;
    HXEventManager eventManager_;
    std::shared_ptr<IHXDataServiceCall> refreshRequest_;
};
