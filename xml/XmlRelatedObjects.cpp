#include "xml/XmlRelatedObjects.h"

#include <array>

#include "core/HXContext.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"

namespace XML_IO {

namespace {

// The engine kinds a hit may be, in the order they are given to the filter. The first two are
// engine graphics that carry no name of ours; the values are the engine's and must not change.
constexpr int32_t kUnnamedGraphicA = RuzTypeCode(0x1EB2FA20u);
constexpr int32_t kUnnamedGraphicB = RuzTypeCode(0x94834300u);
constexpr std::array<int32_t, 11> kHitTypes = {
    kUnnamedGraphicA, kUnnamedGraphicB, ruzLineString2d, ruzArc2d,    ruzEllipticalArc2d, ruzCircle2d,
    ruzEllipse2d,     ruzRectangle2d,   ruzPoint2d,      ruzSymbol2d, ruzLine2d,
};
// How near (x, y) a hit must lie, in drawing units.
constexpr double kHitTolerance = 0.01;

// The document of a drawing object or a sheet, as a late-bound `Document` would give it.
std::shared_ptr<IRuzDocument> DocumentOf(const std::shared_ptr<IRuzObject>& object) {
    if (auto sheet = InterfaceCast<IRuzSheet>(object)) return sheet->Document();
    return RuzAs<IRuzGraphic>(object)->Document();
}

}  // namespace

std::shared_ptr<IRuzObject> FindParentByServerId(const std::shared_ptr<HXContext>& context,
                                                 const std::string& serverReference) {
    return Trap("XML_IO::FindParentByServerId", std::shared_ptr<IRuzObject>(),
                [&]() -> std::shared_ptr<IRuzObject> {
                    if (serverReference.empty()) return nullptr;
                    HXContext& ctx = RequireObject(context, "XML_IO");
                    if (auto proxy = ctx.IHXObject(); proxy && proxy->ServerId() == serverReference)
                        return proxy->RUZobject();
                    return ctx.FindObjectByServerId(Variant(serverReference));
                });
}

std::shared_ptr<IRuzObject> ParentObject(const std::shared_ptr<IRuzObject>& object) {
    return Trap("XML_IO::ParentObject", std::shared_ptr<IRuzObject>(), [&]() -> std::shared_ptr<IRuzObject> {
        if (!object) return nullptr;
        if (object->Type() == ruzSymbol2d) return object;
        if (auto symbol = ProxyUtilities::FindParentOfType(object, ruzSymbol2d)) return symbol;
        return ProxyUtilities::FindParentOfType(object, ruzConnector2d);
    });
}

bool IsContainerOf(const std::shared_ptr<IRuzObject>& container, const std::shared_ptr<IRuzObject>& object) {
    return TryOr(false, [&] {
        for (auto parent = RuzRequire(object).Parent(); parent; parent = parent->Parent())
            if (parent == container) return true;
        return false;
    });
}

std::shared_ptr<IRuzObject> HitSearch(const std::shared_ptr<IRuzApplication>& application,
                                      const std::shared_ptr<IRuzObject>& container, double x, double y) {
    constexpr std::string_view context = "XML_IO::HitSearch";
    return Trap(context, std::shared_ptr<IRuzObject>(), [&]() -> std::shared_ptr<IRuzObject> {
        auto filter = RuzRequire(application).CreateLocateFilter();
        if (filter)
            for (int32_t type : kHitTypes) filter->AddType(type);
        auto sheet = RuzRequire(DocumentOf(container)).ActiveSheet();
        auto located = RuzRequire(sheet).Locate(x, y, kHitTolerance, filter);
        const int32_t count = RuzRequire(located).Count();
        for (int32_t position = 1; position <= count; ++position) {
            std::shared_ptr<IRuzObject> hit;
            TrapStep(context, [&] {
                auto candidate = located->Item(position);
                if (IsContainerOf(container, candidate)) hit = candidate;
            });
            if (hit) return hit;
        }
        return nullptr;
    });
}

}  // namespace XML_IO
