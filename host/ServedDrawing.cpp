#include "host/ServedDrawing.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "host/GeneratedItems.h"
#include "host/HostFiles.h"
#include "xml/XmlCharacters.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + Quoted(value) + "\"";
}

constexpr const char* kServerReference = "ServerReference";
constexpr const char* kClientId = "ClientId";

// The reply resolved the client's ids: what the server keeps names items by its references alone,
// for a later session's ids mean nothing.
// pugixml's walk keeps its place by the tree's own links, so a deep nesting costs no stack.
void ForgetClientIds(pugi::xml_node node) {
    struct Forget : pugi::xml_tree_walker {
        bool for_each(pugi::xml_node& each) override {
            if (*each.attribute(kServerReference).value()) each.remove_attribute(kClientId);
            return true;
        }
    } forget;
    forget.for_each(node);
    node.traverse(forget);
}

std::string Text(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// A reference that keeps a generated drawing's items apart from the demo drawing's and new ones.
constexpr size_t kFirstGeneratedReference = 100001;
constexpr size_t kLineSpacing = 2;
constexpr size_t kLineLength = 20;

// A label sent without its fields keeps the values the server has for them.
void KeepLabelFields(pugi::xml_node changed, pugi::xml_node served) {
    pugi::xml_node label = changed.child("SubClass").child("Label");
    if (!label || label.first_child()) return;
    for (const pugi::xml_node field : served.child("SubClass").child("Label").children()) label.append_copy(field);
}

// The pipe ending on a connect point is the server's to keep: the client never writes it.
void KeepConnectPointPipe(pugi::xml_node changed, pugi::xml_node served) {
    pugi::xml_node feature = changed.child("SubClass").child("ConnectorFeature");
    const pugi::xml_node kept = served.child("SubClass").child("ConnectorFeature");
    if (!feature || feature.attribute("ConnectorReference")) return;
    for (const char* name : {"ConnectorReference", "Side"})
        if (const pugi::xml_attribute attribute = kept.attribute(name)) feature.append_attribute(name).set_value(attribute.value());
}

// A change that leaves out what hangs on the item, or a label's field values, leaves them as the
// server has them: the client sends a moved label without its fields; so does what the server
// keeps of each part sent again.
// The parts are taken level by level through a work list, so a deep nesting costs no stack.
void KeepContent(pugi::xml_node changed, pugi::xml_node before) {
    std::vector<std::pair<pugi::xml_node, pugi::xml_node>> pending{{changed, before}};
    while (!pending.empty()) {
        auto [item, served] = pending.back();
        pending.pop_back();
        if (!item.child("Parts"))
            if (const pugi::xml_node parts = served.child("Parts")) item.append_copy(parts);
        KeepLabelFields(item, served);
        KeepConnectPointPipe(item, served);
        for (pugi::xml_node part : item.child("Parts").children()) {
            const std::string_view reference = part.attribute("ServerReference").value();
            if (reference.empty()) continue;
            for (const pugi::xml_node old : served.child("Parts").children())
                if (reference == old.attribute("ServerReference").value()) pending.emplace_back(part, old);
        }
    }
}

std::string WithKeptContent(pugi::xml_node changed, const std::string& served) {
    if (served.find("<Parts>") == std::string::npos && served.find("<Label") == std::string::npos &&
        served.find("ConnectorReference") == std::string::npos)
        return Text(changed);
    pugi::xml_document old;
    old.load_string(served.c_str());
    KeepContent(changed, old.document_element());
    return Text(changed);
}

constexpr std::string_view kItemTag = "<AnnotationElement";

// The items an item's text holds in its `Parts`, at any depth.
size_t PartsOf(const std::string& item) {
    size_t count = 0;
    for (size_t at = item.find(kItemTag, 1); at != std::string::npos; at = item.find(kItemTag, at + kItemTag.size())) ++count;
    return count;
}

// The server references of those parts, read off their tags: the item's text is as pugixml wrote
// it, each attribute in double quotes.
std::vector<std::string> PartReferences(const std::string& item) {
    constexpr std::string_view kReference = " ServerReference=\"";
    std::vector<std::string> references;
    for (size_t at = item.find(kItemTag, 1); at != std::string::npos; at = item.find(kItemTag, at + kItemTag.size())) {
        const size_t tagEnd = item.find('>', at);
        const size_t name = item.find(kReference, at);
        if (name >= tagEnd) continue;
        const size_t value = name + kReference.size();
        const size_t valueEnd = item.find('"', value);
        if (valueEnd > value && valueEnd < tagEnd) references.push_back(item.substr(value, valueEnd - value));
    }
    return references;
}

// An item, then each item of its `Parts`.
void VisitWithParts(pugi::xml_node item, const std::function<void(pugi::xml_node)>& visit) {
    if (std::string_view(item.name()) != "AnnotationElement") return;
    visit(item);
    for (const pugi::xml_node part : item.child("Parts").children("AnnotationElement")) visit(part);
}

}  // namespace

ServedDrawing ServedDrawing::FromFile(const std::string& path) {
    ServedDrawing drawing;
    const std::string text = ReadHostFile(path);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) throw std::runtime_error("cannot serve " + path + ": it is empty");
    // pugixml would read a text XML refuses as another ("&#0;" ends a value): the client is to see
    // what the server holds, and refuse it.
    if (!IsXmlText(text)) {
        drawing.asItIs_ = text;
        return drawing;
    }
    pugi::xml_document document;
    const bool parsed = document.load_string(text.c_str(), pugi::parse_default | pugi::parse_fragment);
    size_t roots = 0;
    for (const pugi::xml_node node : document.children()) roots += node.type() == pugi::node_element ? 1 : 0;
    if (parsed && roots > 1)
        throw std::runtime_error("cannot serve " + path + ": it holds " + std::to_string(roots) + " root elements");
    const pugi::xml_node root = parsed ? document.document_element() : pugi::xml_node();
    if (std::string_view(root.name()) != "Document") {
        drawing.asItIs_ = text;
        return drawing;
    }
    const auto keep = [&](const char* name, std::string& field) {
        if (const pugi::xml_attribute attribute = root.attribute(name)) field = attribute.value();
    };
    keep("ServerReference", drawing.reference_);
    keep("Status", drawing.status_);
    keep("Name", drawing.name_);
    keep("Privileges", drawing.privileges_);
    keep("SheetSizeOption", drawing.sheetSizeOption_);
    for (const pugi::xml_node item : root.children())
        if (item.type() == pugi::node_element) drawing.Add(item.attribute(kServerReference).value(), Text(item));
    return drawing;
}

ServedDrawing ServedDrawing::Generated(size_t lines, bool withEquipment) {
    ServedDrawing drawing;
    drawing.name_ = "Generated drawing of " + std::to_string(lines) + " lines";
    drawing.items_.reserve(lines);
    for (size_t index = 0; index < lines; ++index) {
        const std::string y = std::to_string(index * kLineSpacing);
        const std::string reference = std::to_string(kFirstGeneratedReference + index);
        drawing.Add(reference, "<AnnotationElement ServerReference=\"" + reference +
                                   "\" Category=\"Process\"><Primitive><Line2d x1=\"0\" y1=\"" + y + "\" x2=\"" +
                                   std::to_string(kLineLength) + "\" y2=\"" + y +
                                   "\"/></Primitive><SubClass/></AnnotationElement>");
    }
    for (auto& [reference, item] : GeneratedPlantItems(static_cast<long long>(kFirstGeneratedReference + lines), withEquipment))
        drawing.Add(reference, std::move(item));
    return drawing;
}

ServedDrawing ServedDrawing::GeneratedPlant(size_t items, DrawingKind kind) {
    ServedDrawing drawing;
    drawing.name_ = "Generated plant of " + std::to_string(items) + " items";
    auto elements = PlantMixElements(static_cast<int32_t>(items), kind);
    drawing.items_.reserve(elements.size());
    for (auto& [reference, element] : elements) drawing.Add(reference, std::move(element));
    return drawing;
}

std::string ServedDrawing::Element(const std::string& extraAttributes, size_t first, size_t end) const {
    std::string text = "<Document" + Attribute("ServerReference", reference_) + Attribute("Status", status_) +
                       Attribute("Name", name_) + Attribute("Privileges", privileges_) +
                       Attribute("SheetSizeOption", sheetSizeOption_) + extraAttributes;
    if (first >= end) return text + "/>";
    text += ">";
    for (size_t index = first; index < end; ++index) text += items_[index];
    return text + "</Document>";
}

std::string ServedDrawing::Whole() const { return asItIs_ ? *asItIs_ : Element("", 0, items_.size()); }

std::string ServedDrawing::Empty() const { return Element("", 0, 0); }

std::string ServedDrawing::Batch(size_t start, size_t count) const {
    const size_t first = std::min(start, items_.size());
    const size_t end = std::min(items_.size(), first + count);
    return Element(Attribute("Incremental", "1") + Attribute("Last", end >= items_.size() ? "1" : "0"), first, end);
}

std::optional<std::string> ServedDrawing::Item(const std::string& serverReference) const {
    const auto found = positions_.find(serverReference);
    if (found == positions_.end()) return std::nullopt;
    return items_[found->second];
}

void ServedDrawing::ForEachItem(const std::function<void(pugi::xml_node)>& visit) const {
    pugi::xml_document document;
    if (asItIs_) {
        document.load_string(asItIs_->c_str());
        if (std::string_view(document.document_element().name()) != "Document") return;
        for (const pugi::xml_node item : document.document_element().children()) VisitWithParts(item, visit);
        return;
    }
    for (const std::string& item : items_) {
        document.reset();
        if (document.load_buffer(item.data(), item.size())) VisitWithParts(document.document_element(), visit);
    }
}

void ServedDrawing::Apply(const std::string& transaction) {
    if (asItIs_) return;
    pugi::xml_document document;
    if (!document.load_string(transaction.c_str())) return;
    std::vector<bool> removed;
    OpenOwners open;
    std::vector<PipeEnds> left, arrived;
    for (const pugi::xml_node operation : document.document_element().children()) {
        const std::string_view operationName = operation.name();
        const bool split = operationName == "ConstructConnectorBySplit";
        for (pugi::xml_node item : operation.children()) {
            // A split deletes the line it names first and constructs its halves.
            const std::string_view kind = !split ? operationName : item == operation.first_child() ? "Delete" : "Construct";
            const std::string reference = item.attribute(kServerReference).value();
            // A change to the drawing itself is no item of it.
            if (item.type() != pugi::node_element || reference.empty() || std::string_view(item.name()) == "Document")
                continue;
            const auto found = positions_.find(reference);
            if (found == positions_.end() && ChangePart(kind, item, reference, open)) continue;
            if (found == positions_.end() && kind == "Construct" && AddToOwner(item, open)) continue;
            // The item's own change goes on its element as this transaction's changes of its parts left it.
            if (found != positions_.end()) CloseOwner(open, reference);
            if (found != positions_.end()) NotePipeEnds(items_[found->second], left);
            if (kind == "Delete" && found != positions_.end()) {
                removed.resize(items_.size());
                removed[found->second] = true;
                positions_.erase(found);
                continue;
            }
            if (kind != "Construct" && kind != "Modify") continue;
            ApplyOwnParts(item);
            ForgetClientIds(item);
            NotePipeEnds(item, arrived);
            if (found != positions_.end())
                Replace(found->second, WithKeptContent(item, items_[found->second]));
            else
                Add(reference, Text(item));
        }
    }
    while (!open.empty()) CloseOwner(open, open.begin()->first);
    if (!removed.empty()) Compact(removed);
    KeepConnectPointPipes(left, arrived);
}

void ServedDrawing::NotePipeEnds(pugi::xml_node item, std::vector<PipeEnds>& into) {
    const pugi::xml_node connector = item.child("SubClass").child("Connector");
    if (!connector) return;
    PipeEnds ends{item.attribute(kServerReference).value(), {}};
    const char* sides[] = {"ConnectorStart", "ConnectorEnd"};
    for (int end : {0, 1})
        ends.Points[end] = connector.child(sides[end]).child("ConnectorPointRef").attribute(kServerReference).value();
    into.push_back(std::move(ends));
}

void ServedDrawing::NotePipeEnds(const std::string& item, std::vector<PipeEnds>& into) {
    if (item.find("<Connector ") == std::string::npos && item.find("<Connector>") == std::string::npos) return;
    pugi::xml_document element;
    element.load_string(item.c_str());
    NotePipeEnds(element.document_element(), into);
}

void ServedDrawing::KeepConnectPointPipes(const std::vector<PipeEnds>& left, const std::vector<PipeEnds>& arrived) {
    for (const PipeEnds& pipe : left)
        for (const std::string& point : pipe.Points)
            if (!point.empty())
                ChangeConnectPoint(point, [&](pugi::xml_node feature) {
                    if (pipe.Pipe != feature.attribute("ConnectorReference").value()) return;
                    feature.remove_attribute("ConnectorReference");
                    feature.remove_attribute("Side");
                });
    const char* sides[] = {"Start", "End"};
    for (const PipeEnds& pipe : arrived)
        for (int end : {0, 1})
            if (!pipe.Points[end].empty())
                ChangeConnectPoint(pipe.Points[end], [&](pugi::xml_node feature) {
                    const auto set = [&](const char* name, const char* value) {
                        pugi::xml_attribute attribute = feature.attribute(name);
                        if (!attribute) attribute = feature.append_attribute(name);
                        attribute.set_value(value);
                    };
                    set("ConnectorReference", pipe.Pipe.c_str());
                    set("Side", sides[end]);
                });
}

// A connect point is kept in its owner's parts, or as an item of its own when it hangs on nothing
// the server has.
void ServedDrawing::ChangeConnectPoint(const std::string& point, const std::function<void(pugi::xml_node)>& change) {
    const auto owner = owners_.find(point);
    const auto position = positions_.find(owner != owners_.end() ? owner->second : point);
    if (position == positions_.end()) return;
    pugi::xml_document element;
    element.load_string(items_[position->second].c_str());
    pugi::xml_node found = element.document_element();
    if (owner != owners_.end())
        for (const pugi::xpath_node part : element.select_nodes(".//Parts/AnnotationElement[@ServerReference]"))
            if (point == part.node().attribute(kServerReference).value()) found = part.node();
    const pugi::xml_node feature = found.child("SubClass").child("ConnectorFeature");
    if (!feature || point != found.attribute(kServerReference).value()) return;
    change(feature);
    Replace(position->second, Text(element.document_element()));
}

// A new connect point is a part of the item it hangs on, as the points the drawing came with are.
bool ServedDrawing::AddToOwner(pugi::xml_node item, OpenOwners& open) {
    if (!item.child("SubClass").child("ConnectorFeature")) return false;
    const std::string owner = item.child("AssemblyReference").attribute(kServerReference).value();
    const auto position = positions_.find(owner);
    if (owner.empty() || position == positions_.end()) return false;
    const auto [entry, opened] = open.try_emplace(owner);
    OpenOwner& element = entry->second;
    if (opened) {
        element.Element.load_string(items_[position->second].c_str());
        for (const pugi::xpath_node found : element.Element.select_nodes(".//Parts/AnnotationElement[@ServerReference]"))
            element.Parts[found.node().attribute(kServerReference).value()] = found.node();
    }
    pugi::xml_node root = element.Element.document_element();
    pugi::xml_node parts = root.child("Parts");
    if (!parts) parts = root.append_child("Parts");
    ForgetClientIds(item);
    const pugi::xml_node added = parts.append_copy(item);
    element.Parts[item.attribute(kServerReference).value()] = added;
    return true;
}

// A part's own change (a pump's connect point, modified or deleted on its own) changes it where it
// is, inside its item: kept as an item of its own too, it would be served twice, and a deleted one
// would stay. The owner is read once per transaction, however many of its parts change.
bool ServedDrawing::ChangePart(std::string_view kind, pugi::xml_node item, const std::string& reference, OpenOwners& open) {
    const auto owner = owners_.find(reference);
    if (owner == owners_.end() || (kind != "Delete" && kind != "Modify" && kind != "Construct")) return false;
    const auto position = positions_.find(owner->second);
    if (position == positions_.end()) return false;
    const auto [entry, opened] = open.try_emplace(owner->second);
    OpenOwner& element = entry->second;
    // The parts inside a node, each by its reference.
    const auto noteParts = [&](pugi::xml_node node, bool note) {
        for (const pugi::xpath_node found : node.select_nodes(".//Parts/AnnotationElement[@ServerReference]")) {
            const std::string part = found.node().attribute(kServerReference).value();
            if (note) element.Parts[part] = found.node();
            else element.Parts.erase(part);
        }
    };
    if (opened) {
        element.Element.load_string(items_[position->second].c_str());
        noteParts(element.Element, true);
    }
    const auto part = element.Parts.find(reference);
    if (part == element.Parts.end()) return false;
    const pugi::xml_node before = part->second;
    noteParts(before, false);
    if (kind == "Delete") {
        element.Parts.erase(reference);
        before.parent().remove_child(before);
        return true;
    }
    ForgetClientIds(item);
    const pugi::xml_node changed = before.parent().insert_copy_before(item, before);
    KeepContent(changed, before);
    before.parent().remove_child(before);
    element.Parts[reference] = changed;
    noteParts(changed, true);
    return true;
}

void ServedDrawing::CloseOwner(OpenOwners& open, const std::string& owner) {
    const auto entry = open.find(owner);
    if (entry == open.end()) return;
    if (const auto position = positions_.find(owner); position != positions_.end())
        Replace(position->second, Text(entry->second.Element.document_element()));
    open.erase(entry);
}

void ServedDrawing::IndexParts(const std::string& owner, const std::string& item, bool index) {
    if (owner.empty()) return;
    for (std::string& part : PartReferences(item)) {
        if (index) owners_[std::move(part)] = owner;
        else if (const auto found = owners_.find(part); found != owners_.end() && found->second == owner) owners_.erase(found);
    }
}

// What hangs on an item may come in its `Parts` (a pipe's arrows, sent with it); an item the
// server keeps on its own changes there, and leaves the `Parts`: kept in both, it would be served
// twice.
void ServedDrawing::ApplyOwnParts(pugi::xml_node item) {
    pugi::xml_node parts = item.child("Parts");
    for (pugi::xml_node part = parts.first_child(); part;) {
        const pugi::xml_node next = part.next_sibling();
        const auto found = positions_.find(part.attribute(kServerReference).value());
        if (found != positions_.end()) {
            ForgetClientIds(part);
            Replace(found->second, WithKeptContent(part, items_[found->second]));
            parts.remove_child(part);
        }
        part = next;
    }
    if (parts && !parts.first_child()) item.remove_child(parts);
}

void ServedDrawing::Add(const std::string& serverReference, std::string item) {
    if (!serverReference.empty()) positions_[serverReference] = items_.size();
    parts_ += PartsOf(item);
    IndexParts(serverReference, item, true);
    items_.push_back(std::move(item));
    references_.push_back(serverReference);
}

void ServedDrawing::Replace(size_t position, std::string item) {
    parts_ = parts_ - PartsOf(items_[position]) + PartsOf(item);
    IndexParts(references_[position], items_[position], false);
    IndexParts(references_[position], item, true);
    items_[position] = std::move(item);
}

// Drops the removed items once per transaction, the rest keeping their order, so a batch stays a slice.
void ServedDrawing::Compact(const std::vector<bool>& removed) {
    std::vector<std::string> items = std::move(items_), references = std::move(references_);
    items_.clear();
    references_.clear();
    positions_.clear();
    owners_.clear();
    parts_ = 0;
    for (size_t position = 0; position < items.size(); ++position)
        if (position >= removed.size() || !removed[position]) Add(references[position], std::move(items[position]));
}
