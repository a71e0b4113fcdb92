#include "core/ProxyUtilities.h"

#include "UserServiceInclude/IRuzApplication.h"
#include "core/HXCnst.h"
#include "core/StringUtilities.h"
#include "platform/automation/ErrorTrap.h"
#include "platform/trace/TraceLog.h"

namespace ProxyUtilities {

namespace {

using ObjectResult = std::shared_ptr<IRuzObject>;

// The error a parent of a kind that holds no named children raises.
constexpr int32_t kCannotResolve = 9999;

constexpr const char* kStepSeparators = "\\!";

enum class PathState { Start, AfterLeadingSeparator, InName, Done, Failed };

// The child named by one step, by the parent's kind. `branch` names the kind taken, for the report.
ObjectResult ChildOf(const ObjectResult& parent, const std::string& step, std::string& branch) {
    const int32_t type = RuzRequire(parent).Type();
    if (type == ruzApplication) {
        branch = "Case ruzApplication";
        return FindDocumentByClientId(parent, step);
    }
    if (IsRuzDocumentType(type)) {
        branch = "Case ruzDocument,ruzHXDocument";
        return RuzAs<IRuzDocument>(parent)->Sheets()->Item(step);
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

// The state machine over the path's tokens; a nested call resolves the rest after each separator.
ObjectResult ResolvePath(const ObjectResult& root, const std::string& path) {
    PathState state = PathState::Start;
    ObjectResult result;
    std::string name;
    int32_t position = 1;
    while (state != PathState::Done && state != PathState::Failed) {
        std::string token;
        int32_t next = position;
        const int32_t kind = StringUtilities::GetNextToken(path, position, next, token, kStepSeparators, "");
        position = next;
        switch (state) {
        case PathState::Start:
        case PathState::AfterLeadingSeparator:
            if (kind == StringUtilities::NoToken) {
                result = root;
                state = PathState::Done;
            } else if (kind == StringUtilities::WordToken) {
                name = token;
                state = PathState::InName;
            } else if (kind == StringUtilities::DelimiterToken && state == PathState::Start) {
                state = PathState::AfterLeadingSeparator;
            } else {
                state = PathState::Failed;
            }
            break;
        case PathState::InName:
            if (kind == StringUtilities::WordToken) {
                name += " " + token;
            } else if (kind == StringUtilities::NoToken) {
                result = ResolveObject(root, name);
                state = PathState::Done;
            } else if (kind == StringUtilities::DelimiterToken) {
                if (auto child = ResolveObject(root, name))
                    result = FindRUZObject(child, path.substr(static_cast<size_t>(position - 1)));
                state = PathState::Done;
            } else {
                state = PathState::Failed;
            }
            break;
        case PathState::Done:
        case PathState::Failed: break;
        }
    }
    return result;
}

}  // namespace

std::string RUZPath(const std::shared_ptr<IRuzObject>& object) {
    if (!object) return "";
    const int32_t type = TryOr(0, [&] { return object->Type(); });
    if (type == ruzApplication) return "";
    const std::string step = TryOr(std::string(), [&] {
        return IsRuzDocumentType(type) ? DocumentClientId(object) : object->name();
    });
    const auto parent = TryOr(ObjectResult(), [&] { return object->Parent(); });
    return parent ? RUZPath(parent) + "!" + step : step;
}

std::shared_ptr<IRuzObject> FindRUZObject(const std::shared_ptr<IRuzObject>& root, const std::string& path) {
    auto result = Trap("FindRUZObject", ObjectResult(), [&] { return ResolvePath(root, path); });
    if (!result) TraceLog::Instance().LogWarning("FindRUZObject Failed: resolving " + path);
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
    IRuzObject& target = RuzRequire(document);
    if (!target.IsAttributeSetPresent(HXCnst::kDocumentSet)) return "";
    return target.AttributeSets()->Item(HXCnst::kDocumentSet)->Item("ClientId")->Value().ToText();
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

std::string LayerOf(const std::shared_ptr<IRuzObject>& object) {
    return TryOr(std::string(), [&] { return RuzRequire(object).Layer(); });
}

}  // namespace ProxyUtilities
