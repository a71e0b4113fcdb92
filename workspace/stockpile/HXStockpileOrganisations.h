#pragma once
// The root of the stockpile: the server's organisations, keyed by name (letter case aside), in the
// order the server lists them. The workspace makes it on first use, hands it itself and keeps it
// for its whole life; the root refers back to the workspace without owning it. Nothing is fetched
// until the host calls Refresh: then "DwgAppStockpile::ListOrganisations" goes out and, when the
// reply is in, the organisations are built and event 1 is published with "". The root owns the
// organisations; after its reply it lets go of the call.

#include <cstdint>
#include <memory>

#include "UserServiceInclude/library/IHXStockPile.h"
#include "foundation/automation/KeyedCollection.h"
#include "workspace/stockpile/CStockpileLevel.h"

class CHXDwgWorkspace;
class HXStockpileOrganisation;

class HXStockpileOrganisations : public IHXStockpileOrganisations, public CStockpileLevel {
public:
    HXStockpileOrganisations();

    // IHXStockpileOrganisations
    int32_t Count() override;
    std::shared_ptr<IHXStockpileOrganisation> Item(const Variant& index) override;
    /// Empties the organisations and asks the server for them again; True, False after a reported
    /// failure.
    bool Refresh() override;
    /// Empties the organisations; False.
    bool Clear() override;

    // Library-internal
    /// The workspace the root belongs to; nothing once it has gone.
    std::shared_ptr<CHXDwgWorkspace> OwnerWorkspace() const { return workspace_.lock(); }
    void SetOwnerWorkspace(const std::shared_ptr<CHXDwgWorkspace>& workspace) { workspace_ = workspace; }
    /// The owner workspace's session; fails when the root has none.
    std::shared_ptr<IHXWorkspace> Session() override;

protected:
    const char* Method() const override;
    void WriteRequest(IHXDataServiceCall& call) override;
    /// Adds an organisation per child, skipping a name already present, then publishes "".
    void ApplyReply(const XmlDocumentPtr& document, pugi::xml_node root) override;

private:
    KeyedCollection<std::shared_ptr<HXStockpileOrganisation>> organisations_;
    std::weak_ptr<CHXDwgWorkspace> workspace_;
};
