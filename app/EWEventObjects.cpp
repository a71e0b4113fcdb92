#include "app/EWEventObjects.h"

#include <array>
#include <vector>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "foundation/automation/ErrorTrap.h"

namespace {

// The passes of the sort, in the order they are sent: the server learns of deletions first, and of
// connectors and labels only after the items they attach to.
enum class SortPass { Deletion, Item, Connector, SmartLabel, LeftOut };

constexpr const char* kSortContext = "EWEventObjects::Sort";

// Each event's pass is read once, so an item whose kind cannot be read is reported once.
SortPass PassOf(const EWEventObject& event) {
    return Trap(kSortContext, SortPass::LeftOut, [&] {
        if (event.EventType() == EventCodes::Deleted) return SortPass::Deletion;
        if (!event.RUZobject()) return SortPass::LeftOut;
        switch (event.RUZobject()->Type()) {
        case ruzConnector2d: return SortPass::Connector;
        case ruzSmartLabel2d: return SortPass::SmartLabel;
        default: return SortPass::Item;
        }
    });
}

// The engine names of the kinds a select-tool move drags along; a path names them in its steps.
constexpr std::array<const char*, 6> kMovableNames = {"Connector", "Symbol2d", "SmartLabel",
                                                      "TextBox",   "Line2d",   "Point2d"};

bool IsMovable(const std::string& path) {
    for (const char* name : kMovableNames)
        if (path.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace

std::shared_ptr<EWEventObject> EWEventObjects::Add(int32_t eventType, const std::string& key) {
    auto event = std::make_shared<EWEventObject>();
    event->SetEventType(eventType);
    if (key.empty() || !events_.Exists(key)) Append(event, key);
    return event;
}

void EWEventObjects::Append(const std::shared_ptr<EWEventObject>& event, const std::string& key) {
    if (key.empty()) {
        events_.Add(event);
        return;
    }
    events_.Add(event, key);
}

void EWEventObjects::Remove(const Variant& index) {
    if (index.Type() == VariantType::String) {
        events_.Remove(index.ToText());
        return;
    }
    events_.Remove(index.ToInt32());
}

void EWEventObjects::ResolveReferences(const std::shared_ptr<IRuzObject>& application) {
    TrapStep("EWEventObjevcts::ResolveReferences", [&] {
        for (const auto& entry : events_) entry.Value->ResolveReference(application);
    });
}

void EWEventObjects::Clear() {
    while (events_.Count() > 0) events_.Remove(events_.Count());
}

EWEventObjects EWEventObjects::Sort() const {
    std::vector<SortPass> passes;
    passes.reserve(events_.Entries().size());
    for (const auto& entry : events_) passes.push_back(PassOf(*entry.Value));

    EWEventObjects sorted;
    for (SortPass pass : {SortPass::Deletion, SortPass::Item, SortPass::Connector, SortPass::SmartLabel}) {
        for (size_t i = 0; i < passes.size(); ++i) {
            if (passes[i] != pass) continue;
            const auto& event = events_.Entries()[i].Value;
            TrapStep(kSortContext,
                     [&] { sorted.Append(event, pass == SortPass::Deletion ? "" : event->RUZReference()); });
        }
    }
    return sorted;
}

void EWEventObjects::RemoveMovableObjects() {
    TakeOut([](const EWEventObject& event) { return IsMovable(event.RUZReference()); });
}

// Rebuilt from the events kept rather than removed one by one: each removal from the middle of the
// queue would shift every later event.
std::vector<std::shared_ptr<EWEventObject>> EWEventObjects::TakeOut(
    const std::function<bool(const EWEventObject&)>& taken) {
    KeyedCollection<std::shared_ptr<EWEventObject>> kept;
    std::vector<std::shared_ptr<EWEventObject>> out;
    for (const auto& entry : events_) {
        if (taken(*entry.Value))
            out.push_back(entry.Value);
        else
            kept.Add(entry.Value, entry.Key);
    }
    events_ = std::move(kept);
    return out;
}
