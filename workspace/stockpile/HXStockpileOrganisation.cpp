/*
 * Fetches one organisation's views from the server and serves them to the host as a keyed
 * collection. Refresh opens the request that Method names and WriteRequest fills with the
 * organisation's name; the answer comes back to ApplyReply, which passes its children to Add and
 * then publishes the event. Session climbs from here to the root, and a view's own Session passes
 * through this one, so both depend on the weak link set by SetParent.
 */
#include "workspace/stockpile/HXStockpileOrganisation.h"

#include "workspace/stockpile/HXStockpileOrganisations.h"
#include "workspace/stockpile/HXStockpileView.h"
#include "xml/Kelvantor_XML_DTD.h"

namespace {
constexpr char kClass[] = "HXStockpileOrganisation";
}  // namespace

HXStockpileOrganisation::HXStockpileOrganisation() : CStockpileLevel(kClass, false) {}

std::shared_ptr<IHXStockpileViews> HXStockpileOrganisation::Views() { return Self<HXStockpileOrganisation>(); }

int32_t HXStockpileOrganisation::Count() { return views_.Count(); }

std::shared_ptr<IHXStockpileView> HXStockpileOrganisation::Item(const Variant& index) { return ItemAt(views_, index); }

// Unlike the root's Refresh, this neither empties the collection first nor wraps the request in
// RefreshUnderTrap.
bool HXStockpileOrganisation::Refresh() {
    RequestOpen();
    return true;
}

bool HXStockpileOrganisation::Clear() {
    views_.Clear();
    return false;
}

std::shared_ptr<HXStockpileView> HXStockpileOrganisation::Add(const std::string& name, const std::string& filterName) {
    return Trap("HXStockpileOrganisation::Add", std::shared_ptr<HXStockpileView>(), [&] {
        // The fallback applies to the view as well as to the key: name "Pumps" with an empty
        // filter name gives a view that is stored under "Pumps" and also reports "Pumps" as its
        // filter.
        const std::string key = filterName.empty() ? name : filterName;
        // Checking before the view is made keeps the listed view object, and the objects it has
        // loaded, when a later reply names it again.
        if (views_.Exists(key)) return std::shared_ptr<HXStockpileView>();
        auto view = std::make_shared<HXStockpileView>();
        view->SetName(name);
        view->SetFilterName(key);
        view->SetParent(Self<HXStockpileOrganisation>());
        views_.Add(view, key);
        return view;
    });
}

std::shared_ptr<IHXWorkspace> HXStockpileOrganisation::Session() { return RequireObject(Parent(), kClass).Session(); }

const char* HXStockpileOrganisation::Method() const { return "DwgAppStockpile::ListViews"; }

void HXStockpileOrganisation::WriteRequest(IHXDataServiceCall& call) {
    call.BeginRequest();
    call.OpenElement(XML_DTD.sOrganisation);
    call.AddAttribute(XML_DTD.sName, Variant(name_));
    call.CloseElement(XML_DTD.sOrganisation);
}

void HXStockpileOrganisation::ApplyReply(const XmlDocumentPtr&, pugi::xml_node root) {
    RequiredAttribute(root, XML_DTD.sName);
    for (const pugi::xml_node& child : root.children()) {
        const std::string name = RequiredAttribute(child, XML_DTD.sName);
        Add(name, RequiredAttribute(child, XML_DTD.sFilterName));
    }
    // Published after the loop, so a handler that reads Count finds the reply's views already
    // added.
    Publish("");
}
