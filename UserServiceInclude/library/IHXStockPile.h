#pragma once
// The stockpile: the host's browser of server objects that are not yet drawn, a tree of three levels
// (organisations, their views, the objects a view presents), each filled from the server when the
// host calls its Refresh. Refreshing needs the open session and returns at once; the level then
// publishes event 1 (HXEventCode::RequestCompleted) through its IHXEventSource when the server's
// reply is in, after which Count and Item show the new contents. The workspace offers the root
// through IHXStockPile.
//
// Members of each interface in slot order. Positions are counted from 1; an Item that is not there
// fails to the caller.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXPresentedObject.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IHXStockpileView;
class IHXStockpileViews;
class IHXPresentedObjects;

/// One organisation of the server, with its views.
class IHXStockpileOrganisation : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;
    /// The organisation's views.
    virtual std::shared_ptr<IHXStockpileViews> Views() = 0;
};

/// The root: the server's organisations.
class IHXStockpileOrganisations : public virtual AutomationObject {
public:
    virtual int32_t Count() = 0;
    /// The organisation at a position, or with a name (a text; letter case aside).
    virtual std::shared_ptr<IHXStockpileOrganisation> Item(const Variant& index) = 0;
    /// Empties the list and asks the server for it again (nothing is asked while the session is not
    /// open); False after a reported failure.
    virtual bool Refresh() = 0;
    /// Empties the list; gives False.
    virtual bool Clear() = 0;
};

/// The views of one organisation.
class IHXStockpileViews : public virtual AutomationObject {
public:
    virtual int32_t Count() = 0;
    /// The view at a position, or with a filter name (a text; letter case aside).
    virtual std::shared_ptr<IHXStockpileView> Item(const Variant& index) = 0;
    /// Asks the server for the views; views already listed stay, new filter names are added. True.
    virtual bool Refresh() = 0;
    /// Empties the list; gives False.
    virtual bool Clear() = 0;
};

/// One view of an organisation: a filter over the server's objects.
class IHXStockpileView : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;
    /// The filter name; the view's key among its organisation's views.
    virtual std::string Filter() = 0;
    /// Has no effect: a view's filter is the server's.
    virtual void SetFilter(const std::string& filter) = 0;
    /// The objects the view presents.
    virtual std::shared_ptr<IHXPresentedObjects> Objects() = 0;
    /// Has no effect (the objects refresh through Objects); False.
    virtual bool Refresh() = 0;
    /// Has no effect; False.
    virtual bool Clear() = 0;
    /// Always True: a view's objects are only known after a refresh.
    virtual bool RequiresRefresh() = 0;
    /// The diagram class the server last named for the view; "" before.
    virtual std::string DiagramClass() = 0;
    /// The host's document the next request is made for; 0 (none) at first.
    virtual void SetActiveDocument(int32_t document) = 0;
};

/// The objects one view presents, in the server's order.
class IHXPresentedObjects : public virtual AutomationObject {
public:
    virtual int32_t Count() = 0;
    virtual std::shared_ptr<IHXPresentedObject> Item(int32_t position) = 0;
    /// The view's filter name.
    virtual std::string Filter() = 0;
    /// Empties the objects and asks the server for them again (nothing is asked while the session is
    /// not open); False after a reported failure.
    virtual bool Refresh() = 0;
    /// Empties the objects; True.
    virtual bool Clear() = 0;
};

/// What the workspace offers of the stockpile.
class IHXStockPile : public virtual AutomationObject {
public:
    /// The root, made on first use and the same object on every call.
    virtual std::shared_ptr<IHXStockpileOrganisations> StockpileOrganisations() = 0;
};
