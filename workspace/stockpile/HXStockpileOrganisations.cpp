/*
 * Builds the top level of the stockpile from the server's list of organisations. Refresh empties
 * the collection and sends a request without any text; ApplyReply then makes an organisation for
 * each new name, links it back to this root and publishes the event. The session comes from the
 * owner workspace, so SetOwnerWorkspace has to come before anything that needs Session.
 */
#include "workspace/stockpile/HXStockpileOrganisations.h"

#include "workspace/CHXDwgWorkspace.h"
#include "workspace/stockpile/HXStockpileOrganisation.h"
#include "xml/Kelvantor_XML_DTD.h"

namespace {
constexpr char kClass[] = "HXStockpileOrganisations";
}  // namespace

HXStockpileOrganisations::HXStockpileOrganisations() : CStockpileLevel(kClass, false) {}

int32_t HXStockpileOrganisations::Count() { return organisations_.Count(); }

std::shared_ptr<IHXStockpileOrganisation> HXStockpileOrganisations::Item(const Variant& index) {
    return ItemAt(organisations_, index);
}

bool HXStockpileOrganisations::Refresh() {
    return RefreshUnderTrap("IHXStockpileOrganisations_Refresh", [&] {
        // Emptied before the request goes out, so the old organisations are dropped even when the
        // request then fails.
        organisations_.Clear();
        RequestOpen();
    });
}

bool HXStockpileOrganisations::Clear() {
    organisations_.Clear();
    return false;
}

std::shared_ptr<IHXWorkspace> HXStockpileOrganisations::Session() {
    return RequireObject(OwnerWorkspace(), kClass).AsIHXWorkspace();
}

const char* HXStockpileOrganisations::Method() const { return "DwgAppStockpile::ListOrganisations"; }

void HXStockpileOrganisations::WriteRequest(IHXDataServiceCall& call) { call.SetRequestText(""); }

void HXStockpileOrganisations::ApplyReply(const XmlDocumentPtr&, pugi::xml_node root) {
    for (const pugi::xml_node& child : root.children()) {
        const std::string name = RequiredAttribute(child, XML_DTD.sName);
        if (organisations_.Exists(name)) continue;  // a name listed twice: the first stays
        auto organisation = std::make_shared<HXStockpileOrganisation>();
        organisation->SetName(name);
        // The organisation's Session goes through this link and fails without it, so it is set
        // before the organisation enters the collection.
        organisation->SetParent(Self<HXStockpileOrganisations>());
        organisations_.Add(organisation, name);
    }
    Publish("");
}
