/*
 * Loads the server objects that one filter presents and hands them out by position. RefreshObjects
 * empties the list and opens the request; WriteRequest describes the view, its organisation and
 * the host's document; ApplyReply turns the reply's children into presented-object proxies and
 * publishes the view's name. The view serves as its own object collection, so the host's Refresh
 * on Objects ends up in RefreshObjects.
 */
#include "workspace/stockpile/HXStockpileView.h"

#include "core/SystemFunctions.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"
#include "workspace/stockpile/HXStockpileOrganisation.h"
#include "xml/Kelvantor_XML_DTD.h"

namespace {
constexpr char kClass[] = "HXStockpileView";
// The request's attribute for the host's document; not part of the vocabulary.
constexpr char kActiveDocument[] = "ActiveDocument";
}  // namespace

HXStockpileView::HXStockpileView() : CStockpileLevel(kClass, true) {}

std::shared_ptr<IHXPresentedObjects> HXStockpileView::Objects() { return Self<HXStockpileView>(); }

int32_t HXStockpileView::Count() { return objects_.Count(); }

std::shared_ptr<IHXPresentedObject> HXStockpileView::Item(int32_t position) { return objects_.Item(position); }

bool HXStockpileView::RefreshObjects() {
    return RefreshUnderTrap("IHXPresentedObjects_Refresh", [&] {
        objects_.Clear();
        RequestOpen();
    });
}

bool HXStockpileView::ClearObjects() {
    objects_.Clear();
    return true;
}

std::shared_ptr<IHXWorkspace> HXStockpileView::Session() { return RequireObject(Parent(), kClass).Session(); }

// The trap lets a request still be written with an empty Parent attribute when the organisation
// has gone, whereas Session fails in that case.
std::string HXStockpileView::OrganisationName() {
    return Trap("HXStockpileView::OrganisationName", std::string(),
                [&] { return RequireObject(Parent(), kClass).Name(); });
}

const char* HXStockpileView::Method() const { return "DwgAppStockpile::ListObjects"; }

void HXStockpileView::WriteRequest(IHXDataServiceCall& call) {
    call.BeginRequest();
    call.OpenElement(XML_DTD.sView);
    call.AddAttribute(XML_DTD.sName, Variant(name_));
    call.AddAttribute(XML_DTD.sFilterName, Variant(filterName_));
    call.AddAttribute(XML_DTD.sParent, Variant(OrganisationName()));
    // With no document set the attribute is left out altogether rather than sent as 0.
    if (activeDocument_ != 0) call.AddAttribute(kActiveDocument, Variant(activeDocument_));
    call.CloseElement(XML_DTD.sView);
    SystemFunctions::OutputDebugString(call.RequestText());
}

// Any child becomes an object, an element or not: a node without attributes gives an empty one.
void HXStockpileView::ApplyReply(const XmlDocumentPtr& document, pugi::xml_node root) {
    SystemFunctions::OutputDebugString(XmlText(root));
    // Emptied again although RefreshObjects has done so: should two replies follow each other, the
    // second replaces the first one's objects instead of adding to them.
    objects_.Clear();
    RequiredAttribute(root, XML_DTD.sName);
    // A reply without the attribute leaves the diagram class of an earlier reply in place.
    if (const pugi::xml_attribute diagramClass = root.attribute(XML_DTD.sDiagramClass))
        diagramClass_ = diagramClass.value();
    for (const pugi::xml_node& child : root.children()) {
        auto object = std::make_shared<HXPresentedObjectProxy>();
        // Added before it is read, and the result of ReadState is not looked at, so positions
        // follow the reply: with three children of which the second gives False, Count is still 3.
        objects_.Add(object);
        object->ReadState(Variant(std::make_shared<XmlNodeObject>(document, child)), Variant());
    }
    Publish(name_);
}
