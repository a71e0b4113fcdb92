#pragma once
// One organisation of the stockpile with its views, keyed by filter name (letter case aside). The
// root makes it from its reply and owns it; the organisation refers back to the root without owning
// it. Its Refresh sends "DwgAppStockpile::ListViews" for its name; the reply adds the views whose
// filter names are new (views already listed stay, also when the server no longer lists them) and
// publishes event 1 with "". The organisation owns its views; after its reply it lets go of the call.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXStockPile.h"
#include "foundation/automation/KeyedCollection.h"
#include "workspace/stockpile/CStockpileLevel.h"

class HXStockpileOrganisations;
class HXStockpileView;

class HXStockpileOrganisation : public IHXStockpileOrganisation, public IHXStockpileViews, public CStockpileLevel {
public:
    HXStockpileOrganisation();

    // IHXStockpileOrganisation
    std::string Name() override { return name_; }
    /// The organisation itself.
    std::shared_ptr<IHXStockpileViews> Views() override;

    // IHXStockpileViews
    int32_t Count() override;
    std::shared_ptr<IHXStockpileView> Item(const Variant& index) override;
    /// Asks the server for the views; the views listed stay. True.
    bool Refresh() override;
    /// Empties the views; False.
    bool Clear() override;

    // Library-internal
    /// The root the organisation belongs to; nothing once it has gone.
    std::shared_ptr<HXStockpileOrganisations> Parent() const { return parent_.lock(); }
    void SetParent(const std::shared_ptr<HXStockpileOrganisations>& parent) { parent_ = parent; }
    void SetName(const std::string& name) { name_ = name; }
    /// Adds a view keyed by its filter name (the name when the filter name is empty) and gives it;
    /// nothing, without a report, when a view has that filter name already. Other failures are
    /// reported and give nothing.
    std::shared_ptr<HXStockpileView> Add(const std::string& name, const std::string& filterName);
    /// The root's session; fails when the organisation has lost its root.
    std::shared_ptr<IHXWorkspace> Session() override;

protected:
    const char* Method() const override;
    /// <Organisation Name="..."/>
    void WriteRequest(IHXDataServiceCall& call) override;
    /// Adds a view per child through Add, then publishes "".
    void ApplyReply(const XmlDocumentPtr& document, pugi::xml_node root) override;

private:
    KeyedCollection<std::shared_ptr<HXStockpileView>> views_;
    std::string name_;
    std::weak_ptr<HXStockpileOrganisations> parent_;
};
