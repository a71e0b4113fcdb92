#pragma once
// One view of an organisation: the server objects a filter presents, each an
// HXPresentedObjectProxy, in the order of the server's reply. The organisation makes it through Add
// and owns it; the view refers back to the organisation without owning it. Its objects' Refresh
// sends "DwgAppStockpile::ListObjects" for the view (with the host's active document when one is
// set); the reply replaces the objects and publishes event 1 with the view's name. The view keeps
// its last call after the reply.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXStockPile.h"
#include "foundation/automation/KeyedCollection.h"
#include "workspace/stockpile/CStockpileLevel.h"

class HXPresentedObjectProxy;
class HXStockpileOrganisation;

// IHXStockpileView and IHXPresentedObjects both name Refresh and Clear, with different effects; a
// class gives a name one body only, so each interface's pair is settled on its own branch.
class HXStockpileViewRefreshAndClear : public IHXStockpileView {
public:
    /// A view's own Refresh and Clear have no effect: its objects refresh through Objects.
    bool Refresh() final { return false; }
    bool Clear() final { return false; }
};

class HXPresentedObjectsRefreshAndClear : public IHXPresentedObjects {
public:
    bool Refresh() final { return RefreshObjects(); }
    bool Clear() final { return ClearObjects(); }

protected:
    virtual bool RefreshObjects() = 0;
    virtual bool ClearObjects() = 0;
};

class HXStockpileView : public HXStockpileViewRefreshAndClear,
                        public HXPresentedObjectsRefreshAndClear,
                        public CStockpileLevel {
public:
    HXStockpileView();

    // IHXStockpileView
    std::string Name() override { return name_; }
    /// The filter name (also IHXPresentedObjects.Filter).
    std::string Filter() override { return filterName_; }
    /// Has no effect.
    void SetFilter(const std::string&) override {}
    /// The view itself.
    std::shared_ptr<IHXPresentedObjects> Objects() override;
    bool RequiresRefresh() override { return true; }
    std::string DiagramClass() override { return diagramClass_; }
    void SetActiveDocument(int32_t document) override { activeDocument_ = document; }

    // IHXPresentedObjects
    int32_t Count() override;
    std::shared_ptr<IHXPresentedObject> Item(int32_t position) override;

    // Library-internal
    /// The organisation the view belongs to; nothing once it has gone.
    std::shared_ptr<HXStockpileOrganisation> Parent() const { return parent_.lock(); }
    void SetParent(const std::shared_ptr<HXStockpileOrganisation>& parent) { parent_ = parent; }
    void SetName(const std::string& name) { name_ = name; }
    void SetFilterName(const std::string& filterName) { filterName_ = filterName; }
    /// The organisation's session; fails when the view has lost its organisation or root.
    std::shared_ptr<IHXWorkspace> Session() override;

protected:
    /// Empties the objects and asks the server for them again; True, False after a reported failure.
    bool RefreshObjects() override;
    /// Empties the objects; True.
    bool ClearObjects() override;
    const char* Method() const override;
    /// <View Name FilterName Parent [ActiveDocument]/>, also written to the debugger output.
    void WriteRequest(IHXDataServiceCall& call) override;
    /// Replaces the objects by one per child, takes the diagram class when the reply names one, and
    /// publishes the view's name.
    void ApplyReply(const XmlDocumentPtr& document, pugi::xml_node root) override;

private:
    /// The organisation's name; "" (reported) when it cannot be read.
    std::string OrganisationName();

    std::string name_;
    std::string filterName_;
    std::string diagramClass_;
    KeyedCollection<std::shared_ptr<HXPresentedObjectProxy>> objects_;  // without keys
    std::weak_ptr<HXStockpileOrganisation> parent_;
    int32_t activeDocument_ = 0;  // 0: none
};
