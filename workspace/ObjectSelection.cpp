/*
 * Carries one pick from request to answer within a single call: a waited server request, its reply
 * parsed into a document, a modal dialog filled with the names, and a last walk over the same
 * elements. The dialog hands back only text, so the name is the one link between the user's choice
 * and its element.
 */
#include "workspace/ObjectSelection.h"

#include <vector>

#include "forms/frmObjectSelectionUI.h"
#include "foundation/automation/AutomationError.h"
#include "workspace/ServerCallBuilder.h"
#include "xml/XmlDom.h"

namespace ObjectSelection {

namespace {

constexpr char kSource[] = "ObjectSelection";
constexpr char kListUndrawnObjects[] = "DwgAppDiagram::ListUndrawnObjects";

// The server's list, with the document its elements live in.
struct UndrawnObjects {
    // The nodes in Objects are handles into this document, not copies, and must not be used once
    // it is gone; the two therefore travel together.
    XmlDocumentPtr Reply;
    std::vector<pugi::xml_node> Objects;
};

UndrawnObjects ListUndrawnObjects(IHXDwgApp& application, const std::string& className) {
    const auto call = ServerCallBuilder(RequireObject(application.WorkSpace(), kSource), kSource)
                          .To(kListUndrawnObjects)
                          .Request([&](IHXDataServiceCall& request) {
                              request.BeginRequest();
                              request.OpenElement("ListUndrawnObjects");
                              request.AddAttribute("Class", Variant(className));
                              request.CloseElement("ListUndrawnObjects");
                          })
                          .DrawingCall(false)
                          .Execute(ServerCallBuilder::Execution::Waited);

    UndrawnObjects list{ParseXml(call->ResponseText()), {}};
    if (!list.Reply) RaiseObjectVariableNotSet(kSource);
    for (const pugi::xml_node object : list.Reply->document_element().children("Object"))
        list.Objects.push_back(object);
    return list;
}

// An attribute the dialog or the caller cannot do without.
std::string RequiredAttribute(const pugi::xml_node& object, const char* name) {
    // Only an absent attribute raises 94; one that is present but empty passes as an empty string.
    const pugi::xml_attribute attribute = object.attribute(name);
    if (!attribute) throw AutomationError(AutomationErrors::InvalidUseOfNull, kSource, "Invalid use of Null");
    return attribute.value();
}

}  // namespace

bool SelectUndrawnObject(const std::shared_ptr<IHXDwgApp>& application, const std::string& className, int32_t x,
                         int32_t y, std::string& oid) {
    const UndrawnObjects list = ListUndrawnObjects(RequireObject(application, kSource), className);
    if (list.Objects.empty()) return false;

    frmObjectSelectionUI dialog;
    dialog.SetCaption(className);
    dialog.Load();
    dialog.SetLeft(x);
    dialog.SetTop(y);
    std::vector<std::string>& names = dialog.Control("Combo1").List;
    // Each name is read before the dialog is shown, so a single object without "Name" ends the
    // pick before the user sees a list.
    for (const pugi::xml_node& object : list.Objects) names.push_back(RequiredAttribute(object, "Name"));
    dialog.ShowModal();

    if (dialog.m_sSelected.empty() || !dialog.m_bOK) return false;
    // The position in the list is not known here, only the text: with "A", "B", "B", choosing the
    // second "B" gives the "OID" of the first.
    for (const pugi::xml_node& object : list.Objects) {
        if (RequiredAttribute(object, "Name") != dialog.m_sSelected) continue;
        oid = RequiredAttribute(object, "OID");
        return true;
    }
    return false;
}

}  // namespace ObjectSelection
