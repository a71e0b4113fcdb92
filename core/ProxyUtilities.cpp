#include "core/ProxyUtilities.h"

#include <algorithm>
#include <vector>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "core/HXCnst.h"
#include "core/NestingLimit.h"
#include "core/OperationLookups.h"
#include "core/StringUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"

namespace ProxyUtilities {

namespace {

using ObjectResult = std::shared_ptr<IRuzObject>;

// The error a parent of a kind that holds no named children raises.
constexpr int32_t kCannotResolve = 9999;

// Client ids are resolved for every item the server changes, so a path is read in one pass rather
// than through the general tokeniser. Steps are separated by "!" or "\"; the words of a step are
// joined by one blank, whatever white space stands around and between them; a quote makes the step
// unreadable; an end-of-text mark ends the path.
constexpr char kQuote = '"';
constexpr char kEndOfText = 4;

bool IsStepSeparator(char c) { return c == '!' || c == '\\'; }

size_t SkipBlanks(const std::string& path, size_t at, size_t end) {
    while (at < end && StringUtilities::IsWhiteSpace(path[at])) ++at;
    return at;
}

// The words of the step from `at` up to the next separator or the end, which `at` is left on; false
// when the step holds a quote.
bool ReadStepName(const std::string& path, size_t& at, size_t end, std::string& name) {
    for (;;) {
        at = SkipBlanks(path, at, end);
        if (at == end || IsStepSeparator(path[at])) return true;
        if (path[at] == kQuote) return false;
        const size_t word = at;
        while (at < end && !StringUtilities::IsWhiteSpace(path[at]) && !IsStepSeparator(path[at]) &&
               path[at] != kQuote)
            ++at;
        if (!name.empty()) name += ' ';
        name.append(path, word, at - word);
    }
}

// The child named by one step, by the parent's kind. `branch` names the kind taken, for the report.
// Documents and sheets stay where they are, so the operation resolves their steps once.
ObjectResult ChildOf(const ObjectResult& parent, const std::string& step, std::string& branch) {
    if (auto known = OperationLookups::KnownChild(RuzRequire(parent), step)) return known;
    const int32_t type = parent->Type();
    if (type == ruzApplication) {
        branch = "Case ruzApplication";
        auto document = FindDocumentByClientId(parent, step);
        OperationLookups::KeepChild(parent, step, document);
        return document;
    }
    if (IsRuzDocumentType(type)) {
        branch = "Case ruzDocument,ruzHXDocument";
        auto sheet = RuzAs<IRuzDocument>(parent)->Sheets()->Item(step);
        OperationLookups::KeepChild(parent, step, sheet);
        return sheet;
    }
    if (type == ruzSheet) {
        branch = "Case ruzSheet";
        return RuzAs<IRuzSheet>(parent)->DrawingObjects()->Item(step);
    }
    if (type == ruzSymbol2d) {
        branch = "Case ruzSymbol2d";
        if (step.find("Sheet") != std::string::npos) return parent;
        return RuzAs<IRuzSymbol>(parent)->DrawingObjects()->Item(step);
    }
    if (type == ruzSmartLabel2d) {
        branch = "Case ruzSmartLabel2d";
        return RuzAs<IRuzSmartLabel>(parent)->DrawingObjects()->Item(step);
    }
    throw AutomationError(kCannotResolve, "ProxyUtilities", "Failed: on " + parent->name() + " resolving " + step);
}

// One level of a path from `at`: blanks, at most one separator, then the step's name; `at` is left
// on the separator that ends the step or on the end. False when the level is unreadable.
bool ReadLevel(const std::string& path, size_t& at, size_t end, std::string& name) {
    at = SkipBlanks(path, at, end);
    if (at < end && IsStepSeparator(path[at])) ++at;
    return ReadStepName(path, at, end, name);
}

size_t PathEnd(const std::string& path) { return std::min(path.find(kEndOfText), path.size()); }

// An empty path (or a lone leading separator) is the root; one leading separator is allowed per
// level, a second one makes the path unreadable. Each step's child is the root of the rest of the
// path; `levels` counts the levels entered. A path deeper than the nesting limit names nothing.
ObjectResult ResolvePath(const ObjectResult& root, const std::string& path, size_t& levels) {
    const size_t end = PathEnd(path);
    ObjectResult current = root;
    for (size_t at = 0;; ++at) {
        if (++levels > kMaxNestingLevels) return nullptr;
        std::string name;
        if (!ReadLevel(path, at, end, name)) return nullptr;
        if (name.empty()) return at == end ? current : nullptr;
        current = ResolveObject(current, name);
        if (at == end || !current) return current;
    }
}

// A path that does not resolve is reported once per level entered, the innermost rest of the path
// first, as a walk that called itself per level would report it.
void WarnUnresolved(const std::string& path, size_t levels) {
    const size_t end = PathEnd(path);
    std::vector<size_t> starts{0};
    for (size_t at = 0; starts.size() < levels; starts.push_back(++at)) {
        std::string name;
        ReadLevel(path, at, end, name);
    }
    for (auto start = starts.rbegin(); start != starts.rend(); ++start)
        TraceLog::Instance().LogWarning("FindRUZObject Failed: resolving " + path.substr(*start));
}

// Sheets and documents never move, so within one operation their paths are built once; any other
// object may have been moved into a label since, and is walked every time.
bool KeepsPath(int32_t type) { return type == ruzSheet || IsRuzDocumentType(type); }

struct PathStep {
    std::shared_ptr<IRuzObject> Container;  ///< the step's object when it is a sheet or document
    std::string Text;
};

}  // namespace

// An object's kind never changes: a path walked again within one operation asks for it once.
int32_t TypeOf(const std::shared_ptr<IRuzObject>& object) {
    if (const auto known = OperationLookups::KnownType(*object)) return *known;
    const int32_t type = object->Type();
    OperationLookups::KeepType(object, type);
    return type;
}

std::string RUZPath(const std::shared_ptr<IRuzObject>& object) {
    // A step that cannot be read fails the whole path: a partial one would name another object.
    // The steps are gathered leaf first and joined root first, in constant stack however deep the tree.
    std::vector<PathStep> steps;
    std::string path;
    bool separated = false;  // whether the topmost step gathered follows a separator
    for (auto step = object; step; step = step->Parent()) {
        const int32_t type = TypeOf(step);
        const std::string* known = KeepsPath(type) ? OperationLookups::KnownPath(*step) : nullptr;
        if (known) path = *known;
        separated = known || type == ruzApplication;
        if (separated) break;
        steps.push_back({KeepsPath(type) ? step : nullptr, IsRuzDocumentType(type) ? DocumentClientId(step) : step->name()});
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        // Every step but a topmost one that hangs on nothing follows a separator.
        if (step != steps.rbegin() || separated) path += '!';
        path += step->Text;
        if (step->Container) OperationLookups::KeepPath(step->Container, path);
    }
    return path;
}

std::shared_ptr<IRuzObject> FindRUZObject(const std::shared_ptr<IRuzObject>& root, const std::string& path) {
    size_t levels = 0;
    auto result = Trap("FindRUZObject", ObjectResult(), [&] { return ResolvePath(root, path, levels); });
    if (!result) WarnUnresolved(path, levels);
    return result;
}

std::shared_ptr<IRuzObject> ResolveObject(const std::shared_ptr<IRuzObject>& parent, const std::string& step) {
    std::string branch;
    return TrapWith(
        ObjectResult(), [&] { return ChildOf(parent, step, branch); },
        [&](const AutomationError& error) {
            ReportTrappedError(error, "ResolveObject", " : " + branch);
            // The parent may be what failed: its name must not stop the report.
            const std::string parentName = TryOr(std::string(), [&] { return RuzRequire(parent).name(); });
            ReportTrappedError(AutomationError(error.Number(), error.Source(),
                                               "INFORMATION: " + parentName + " resolving " + step, error.HelpFile(),
                                               error.HelpContext()),
                               "ResolveObject");
        });
}

std::string DocumentClientId(const std::shared_ptr<IRuzObject>& document) {
    const auto set = HXCnst::FindAttributeSet(document, HXCnst::kDocumentSet);
    return set ? HXCnst::ReadValue(set, "ClientId").ToText() : "";
}

std::shared_ptr<IRuzObject> FindDocumentByClientId(const std::shared_ptr<IRuzObject>& application,
                                                   const std::string& clientId) {
    const auto documents = RuzAs<IRuzApplication>(application)->Documents();
    const int32_t count = documents->Count();
    for (int32_t position = 1; position <= count; ++position) {
        auto document = documents->Item(position);
        if (DocumentClientId(document) == clientId) return document;
    }
    return nullptr;
}

std::shared_ptr<IRuzObject> FindParentOfType(const std::shared_ptr<IRuzObject>& object, int32_t type) {
    return TryOr(ObjectResult(), [&] {
        for (auto ancestor = RuzRequire(object).Parent(); ancestor; ancestor = ancestor->Parent())
            if (ancestor->Type() == type) return ancestor;
        return ObjectResult();
    });
}

std::shared_ptr<IHXDwgApp> DwgAppOf(const std::shared_ptr<IRuzObject>& object) {
    return QueryInterface<IHXDwgApp>(RuzRequire(RuzRequire(object).Application()).dbserver());
}

std::string LayerOf(const std::shared_ptr<IRuzObject>& object) {
    return TryOr(std::string(), [&] { return RuzRequire(object).Layer(); });
}

}  // namespace ProxyUtilities
