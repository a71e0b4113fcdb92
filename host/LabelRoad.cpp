// The road's scene of labels: each label the server drew on an item shows the server's values in
// its fields; the user moves one, and the server changes a value someone else entered.

#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/engine/IRuzTextBox.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "annotations/MHXFields.h"
#include "foundation/automation/ErrorTrap.h"
#include "host/HostRoadSteps.h"

namespace {

// The drawn label's text boxes and the served element's Field elements are both matched by this
// id.
constexpr char kTagField[] = "TagNumber";
constexpr char kChangedTag[] = "P-101A";

// What the label's fields show, in drawing-object order, and the text of the value field `id`.
std::string FieldTexts(IRuzSmartLabel& label, const std::string& id, std::string& shown) {
    std::string texts;
    MHXFields::ForEachTextBox(label, [&](const std::shared_ptr<IRuzObject>& box) {
        std::string boxId;
        // A box with neither a field id nor a units field id takes no part in the check.
        if (!MHXFields::GetFieldId(box, boxId) && !MHXFields::GetUnitsFieldId(box, boxId)) return;
        const std::string text = RuzAs<IRuzTextBox>(box)->Text();
        // When no box has the id, `shown` keeps what the caller put in it: empty text in
        // ShowsServedTag.
        if (boxId == id) shown = text;
        // The separator comes only between texts: "T-1", "4.5" and "m3/h" give "T-1 | 4.5 | m3/h".
        texts += (texts.empty() ? "" : " | ") + text;
    });
    return texts;
}

// The tag field of a served label element; nothing when it has none.
pugi::xml_node TagField(const pugi::xml_document& item) {
    // In pugixml a missing child is a null node without children, so an element of another shape
    // just ends the loop.
    for (pugi::xml_node field : item.document_element().child("SubClass").child("Label").children("Field"))
        if (std::string_view(field.attribute("Id").value()) == kTagField) return field;
    return {};
}

// The served label element with its tag changed, as another user's edit leaves it.
std::string WithTag(const std::string& item, const std::string& tag) {
    pugi::xml_document document;
    document.load_string(item.c_str());
    // Without a tag field this does nothing, and the element goes out with its values as they
    // were.
    TagField(document).attribute("Value").set_value(tag.c_str());
    std::ostringstream out;
    // The result is put inside a ModifyDoc element, where an XML declaration is not allowed.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Empty when the element has no tag field, which then matches a label that shows no tag.
std::string ServedTag(const std::string& item) {
    pugi::xml_document document;
    document.load_string(item.c_str());
    return TagField(document).attribute("Value").value();
}

}  // namespace

bool HostRoad::ShowsServedTag(const std::shared_ptr<IRuzObject>& label, const std::string& expected) {
    std::string shown;
    const std::string texts = FieldTexts(*RuzAs<IRuzSmartLabel>(label), kTagField, shown);
    // Targets count from 1, and the first is asked for only when there is one.
    const auto target =
        RuzAs<IRuzSmartLabel>(label)->TargetCount() > 0 ? RuzAs<IRuzSmartLabel>(label)->Target(1) : nullptr;
    const std::string owner = target ? ServerIdOf(target) : "";
    out_ << "label " << ServerIdOf(label) << " on " << (owner.empty() ? "nothing" : owner) << " shows " << texts
         << '\n';
    // Only the tag decides; the owner and the other fields are just printed.
    return shown == expected;
}

std::vector<std::string> HostRoad::CheckLabels(const std::shared_ptr<IRuzDocument>& document) {
    const auto labels = Labels(*document->ActiveSheet());
    for (const auto& label : labels) {
        const auto served = drawing_.Item(ServerIdOf(label));
        if (!served || !ShowsServedTag(label, ServedTag(*served)))
            Fail("label " + ServerIdOf(label) + " does not show the server's tag");
    }
    // The references cover all labels of the sheet, those that failed the check too.
    return References(labels);
}

void HostRoad::EditLabel(const std::shared_ptr<IRuzObject>& label) {
    // Kept as text, since the label is looked up again by it after each delivery.
    const std::string reference = ServerIdOf(label);
    out_ << "edit: move label " << reference << '\n';
    Shift(label, 2, 3);
    EndEdit();
    pugi::xml_document request;
    // `sent` is a handle into `request`, which must therefore outlive it.
    const pugi::xml_node sent = CheckRequest(request, "Modify", "ServerReference", "label");
    const bool whole = sent.child("AssemblyReference") && sent.child("Primitive").child("SmartLabel") &&
                       sent.child("SubClass").child("Label");
    out_ << "the label is sent " << (whole ? "with where it hangs, its symbol and its label element" : "incomplete")
         << '\n';
    if (!whole) Fail("the moved label was not sent whole");
    DeliverAndIdle();
    // Read after the delivery, so that both the check and the pushed change start from the element
    // the server holds by then.
    const auto served = drawing_.Item(reference);
    if (!served) return Fail("label " + reference + " is not in the server's drawing");
    const auto moved = DrawnItem(reference);
    if (!moved || !ShowsServedTag(moved, ServedTag(*served))) Fail("the moved label " + reference + " lost its tag");

    out_ << "the server changes the tag of label " << reference << " to " << kChangedTag << '\n';
    // This change answers no request of the user. It carries the whole label element with only the
    // tag replaced, so the rest of the label is sent as the server had it.
    server_.Push("<ModifyDoc DocumentId=\"" + drawing_.Reference() + "\" Status=\"" + drawing_.Status() +
                 "\"><Modify>" + WithTag(*served, kChangedTag) + "</Modify></ModifyDoc>");
    DeliverAndIdle();
    const auto changed = DrawnItem(reference);
    // Compared with the pushed constant, so the label itself must have taken the new value.
    if (!changed || !ShowsServedTag(changed, kChangedTag)) Fail("label " + reference + " does not show the new tag");
}
