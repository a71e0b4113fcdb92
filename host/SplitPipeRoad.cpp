// The road's scene of a split pipe that carries arrows and a label: the halves keep what the pipe
// was, what hung on it hangs on the half it lies on, and nothing names the pipe any more, in the
// drawing and in the server's copy.

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/library/IHXConnector.h"
#include "annotations/MHXAttachData.h"
#include "connectors/ConnectorStyle.h"
#include "foundation/automation/AutomationObject.h"
#include "host/HostRoadSteps.h"

namespace {

// What a split keeps of a pipe: its category, flow and style.
struct PipeKind {
    std::string Category;
    std::string Flow;
    std::string Style;

    // All three texts must be equal to the letter, so two styles count as the same only when they
    // are written with the same attributes in the same order.
    bool operator==(const PipeKind&) const = default;
};

// Raw format adds no indentation or line breaks, so the depth a node was read from does not show
// in the comparison. A node that is not there gives an empty text.
std::string Text(pugi::xml_node node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// As the server keeps it. The gaps are not compared: each half keeps those lying on it.
PipeKind ServedKind(const std::string& item) {
    // Text that does not parse leaves the document without a root, and each field then comes out
    // empty rather than failing here.
    pugi::xml_document document;
    document.load_string(item.c_str());
    const pugi::xml_node connector = document.document_element().child("SubClass").child("Connector");
    return {document.document_element().attribute("Category").value(), connector.attribute("FlowDirection").value(),
            Text(connector.child("Style"))};
}

}  // namespace

// Works by before and after: the pipe's kind and the items hung on it are noted first, then the
// pipe is split, and each half and each item is held against those notes. The split comes last
// because the notes can only be taken while the pipe is still there.
void HostRoad::SplitLoadedConnector(const std::shared_ptr<IRuzObject>& connector) {
    const std::string reference = ServerIdOf(connector);
    const auto served = drawing_.Item(reference);
    if (!served) return Fail("pipe " + reference + " is not in the server's drawing");
    const PipeKind servedKind = ServedKind(*served);
    // The flow is a number turned to text here and an attribute's text in ServedKind, so the two
    // kinds are not comparable with each other. A half as drawn is compared with the pipe as
    // drawn, a half as served with the pipe as served.
    const auto drawnKind = [&](const std::shared_ptr<IRuzObject>& pipe) {
        const auto item = application_->NewProxyFromObject(pipe);
        pugi::xml_document style;
        ConnectorStyle::Write(style.append_child("Connector"), pipe);
        return PipeKind{RequireObject(QueryInterface<IHXAnnotationItem>(item)).Category(),
                        std::to_string(RequireObject(QueryInterface<IHXConnector>(item)).FlowDirection()),
                        Text(style.first_child())};
    };
    const PipeKind drawn = drawnKind(connector);
    // The references are taken before the split, while the items on the server still name the pipe
    // as their owner.
    const std::vector<std::string> hung = ServedHungOn(reference);
    const auto halves = SplitConnector(connector);
    // Everything below indexes halves 0 and 1, so any other outcome of the split ends the scene
    // here.
    if (halves.size() != 2) return;
    for (const auto& half : halves) {
        const std::string halfReference = ServerIdOf(half);
        const auto servedHalf = drawing_.Item(halfReference);
        // The served half is tested first, since a half the server does not have cannot be read;
        // it counts as not kept.
        const bool kept = servedHalf && ServedKind(*servedHalf) == servedKind && drawnKind(half) == drawn;
        out_ << "half " << halfReference << (kept ? " keeps" : " does not keep") << " the category " << servedKind.Category
             << ", the flow " << servedKind.Flow << " and the style of " << reference
             << ", in the drawing and in the server's copy\n";
        if (!kept) Fail("half " + halfReference + " lost the kind of pipe " + reference);
    }
    // The shortest distance from a point to the pipe's line. The parameter is only there because
    // the call wants somewhere to put it.
    const auto distance = [](const std::shared_ptr<IRuzObject>& pipe, double x, double y) {
        double parameter = 0;
        return RuzAs<IRuzPrimitive>(RuzAs<IRuzConnector>(pipe)->LineString())->GetGeometry()->MinDistanceFromPoint(x, y, parameter);
    };
    for (const std::string& item : hung) {
        const auto object = DrawnItem(item);
        AttachData record;
        MHXAttachData::NewAttachData(record);
        // The tests run in this order because the record is filled by GetAssemblyRef, which needs
        // a drawn object, and only then can its X and Y be looked at. An item failing any of them
        // is reported and the next one is taken.
        if (!object || !MHXAttachData::GetAssemblyRef(object, record) || record.X.IsNull() || record.Y.IsNull()) {
            Fail(item + ", which hung on " + reference + ", hangs on nothing");
            continue;
        }
        const double x = record.X.ToDouble(), y = record.Y.ToDouble();
        const double near[] = {distance(halves[0], x, y), distance(halves[1], x, y)};
        // The nearer half wins and a tie goes to the first: distances 0 and 4 choose half 0, 4 and
        // 0 choose half 1, and a point on the cut, at 0 from both, is expected on half 0.
        const std::string lying = ServerIdOf(halves[near[1] < near[0] ? 1 : 0]);
        // Nearest alone is not enough: at 0.0004 the item lies on the half, at 0.02 it lies on
        // neither and the check below fails.
        const bool on = std::min(near[0], near[1]) <= 0.001;
        pugi::xml_document servedItem;
        // An item missing from the server's copy becomes an empty document, hence an empty owner,
        // which is reported as a mismatch instead of stopping the scene.
        servedItem.load_string(drawing_.Item(item).value_or("").c_str());
        const std::string servedOwner =
            servedItem.document_element().child("AssemblyReference").attribute("ServerReference").value();
        out_ << item << " at " << PointText(x, y) << " lies on " << (on ? lying : "neither half") << ", hangs on "
             << record.ServerReference << ", the server's on " << (servedOwner.empty() ? "nothing" : servedOwner) << '\n';
        if (!on || record.ServerReference != lying || servedOwner != lying)
            Fail(item + " does not hang on the half of " + reference + " it lies on");
    }
    size_t naming = 0;
    // Each entry reads "item names reference". Matching the end together with the word before it
    // keeps a reference such as 12 from being found in an entry that names 112.
    for (const std::string& dangling : DanglingReferences())
        if (dangling.ends_with(" names " + reference)) {
            ++naming;
            Fail("the server's " + dangling + ", split");
        }
    out_ << "the server's copy: " << naming << " items naming " << reference << '\n';
}
