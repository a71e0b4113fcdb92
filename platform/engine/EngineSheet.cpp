/*
 * Builds and searches a sheet's drawing objects. Most adding members turn their numbers or
 * geometry into a curve and pass it to AddDrawn, which adds an object through Add and then shapes
 * it; symbols are loaded first and adopted afterwards, and text boxes are added and then placed.
 * Class identifiers are reduced to a type code before an object is made from them. Locate walks
 * the tree below the sheet and returns its hits sorted by distance. Layers, groups and setup exist
 * from construction, while the override table and the second object holder are made later, when
 * called for.
 */
#include "platform/engine/EngineSheet.h"

#include "platform/engine/EngineApplication.h"

#include <algorithm>
#include <charconv>

#include "foundation/automation/TextCase.h"
#include "platform/engine/EngineDrawingKinds.h"
#include "platform/engine/EngineGapping.h"
#include "platform/engine/EngineGeometry.h"
#include "platform/engine/EngineLinearPrimitives.h"
#include "platform/engine/EngineLocateFilter.h"
#include "platform/engine/EngineSymbol.h"
#include "platform/engine/EngineTextBox.h"
#include "platform/engine/RecyclingAllocator.h"

namespace {

// The `Type` of a class identifier: its first 32 bits, "{XXXXXXXX-..." with or without the brace.
int32_t TypeOfClassId(const std::string& classId) {
    // With a brace the digits start at index 1 and the dash must be at index 9; without one they
    // start at 0 and the dash is at 8. The size test comes first so that the dash's index exists.
    // Nothing after that dash is looked at.
    const size_t start = (!classId.empty() && classId.front() == '{') ? 1 : 0;
    if (classId.size() < start + 9 || classId[start + 8] != '-') ThrowEngineArgumentError();
    uint32_t bits = 0;
    const char* first = classId.data() + start;
    // from_chars succeeds even when it stops early, so the end pointer is checked too: "12G45678"
    // parses as 0x12 and stops at the G, which is refused. Eight hex digits always fit in 32 bits,
    // so overflow cannot occur.
    const auto parsed = std::from_chars(first, first + 8, bits, 16);
    if (parsed.ec != std::errc() || parsed.ptr != first + 8) ThrowEngineArgumentError();
    return RuzTypeCode(bits);
}

// A hit with its distance, measured once so that sorting need not compute it again.
struct Located {
    std::shared_ptr<EngineGraphic> Object;
    double Distance;
};

// Walks the objects below `holder` in the tree's order, a holder before what it holds, and keeps
// those the filter passes that lie near enough.
void CollectNear(const EngineObject& holder, Point2 point, double tolerance, const EngineLocateFilter* filter,
                 std::vector<Located>& found) {
    // The filter is asked before the distance is computed, and a null filter lets every kind
    // through. A distance equal to the tolerance still counts as a hit. Refusing an object does
    // not stop the walk into what it holds, so a filter for lines still finds lines inside a
    // symbol.
    const auto consider = [&](const std::shared_ptr<EngineGraphic>& object) {
        if (filter && !filter->Accepts(object->Kind())) return;
        const double distance = object->DistanceTo(point);
        if (distance <= tolerance) found.push_back({object, distance});
    };
    for (const auto& entry : holder.HeldObjects()) {
        auto object = InterfaceCast<EngineGraphic>(entry.Value);
        if (!object) continue;
        consider(object);
        // Parts are not among the held objects, so the recursion below would miss them. They are
        // considered right after their owner and before its children, which fixes their place
        // among hits at equal distance.
        for (const auto& part : object->Parts()) consider(part);
        CollectNear(*object, point, tolerance, filter, found);
    }
}

using LocatedObjects = EngineCollection<EngineObject, IRuzObject, IRuzObjects>;

}  // namespace

// The base gets a copy of `calls`, not a moved one, because the member initializers after it still
// use the pointer.
EngineSheet::EngineSheet(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application)
    : EngineContainer(calls, std::move(application), ruzSheet),
      layers_(std::make_shared<EngineLayers>(calls)),
      layerGroups_(std::make_shared<EngineLayerGroups>(calls)),
      setup_(std::make_shared<EngineSheetSetup>(calls)) {
    // A new sheet starts with the layer that new drawing objects are put on, and makes it the
    // active one.
    layers_->SetActive(layers_->AddLayer(kDefaultLayer));
}

std::shared_ptr<IRuzSheetSetup> EngineSheet::SheetSetup() {
    Enter("SheetSetup");
    return setup_;
}

std::shared_ptr<IRuzObjects> EngineSheet::SecondObjects() {
    Enter("SecondObjects");
    // The view shares ownership of the holder, so it stays usable for as long as the caller keeps
    // it.
    return MakeRecycled<EngineObjectList<>>(Counter(), SecondObjectHolder().shared_from_this());
}

// The holder knows the application but is never adopted by the sheet, so it has no parent and
// Locate does not reach its objects. It is created once, and later calls return the same one.
EngineObject& EngineSheet::SecondObjectHolder() {
    if (!secondObjects_)
        secondObjects_ = std::make_shared<EngineContainer<EngineObject>>(Counter(), OwningApplication(), ruzSheet);
    return *secondObjects_;
}

namespace {

// The kind of drawing object a class identifier names; fails (5) for any other.
int32_t DrawingObjectTypeOfClassId(const std::string& classId) {
    const int32_t type = TypeOfClassId(classId);
    if (!IsDrawingObjectType(type)) ThrowEngineArgumentError();
    return type;
}

// What a sheet's TagDependencyObjects gives: new objects of its class on that sheet.
class EngineTagDependencyObjects : public IRuzTagDependencyObjects, public EngineElement {
public:
    // The type is already resolved here, so a bad class identifier fails when the collection is
    // requested, not at a later Add. The strong pointer keeps the sheet alive while the collection
    // is in use.
    EngineTagDependencyObjects(std::shared_ptr<EngineCalls> calls, std::shared_ptr<EngineSheet> sheet, int32_t type)
        : EngineElement(std::move(calls)), sheet_(std::move(sheet)), type_(type) {}

    std::shared_ptr<IRuzObject> Add() override {
        Enter("TagDependencyObjects.Add");
        return sheet_->Add(type_);
    }

private:
    std::shared_ptr<EngineSheet> sheet_;
    int32_t type_;
};

}  // namespace

std::shared_ptr<IRuzObject> EngineSheet::AddObjectByClassId(const std::string& classId) {
    Enter("AddObjectByClassId");
    return Add(DrawingObjectTypeOfClassId(classId));
}

std::shared_ptr<IRuzTagDependencyObjects> EngineSheet::TagDependencyObjects(const std::string& classId) {
    Enter("TagDependencyObjects");
    const int32_t type = DrawingObjectTypeOfClassId(classId);
    return std::make_shared<EngineTagDependencyObjects>(Counter(), std::static_pointer_cast<EngineSheet>(shared_from_this()),
                                                        type);
}

std::shared_ptr<IRuzManagedStyle> EngineSheet::AddManagedStyle(const std::string& classId) {
    Enter("AddManagedStyle");
    // The whole identifier must match, letter case aside, whereas the object-adding members look
    // only at its first 32 bits.
    if (!EqualsIgnoringCase(classId, kGappingStyleClassId)) ThrowEngineArgumentError("The engine manages no such style");
    // Each call makes a separate style, and the sheet keeps no reference to it.
    return std::make_shared<EngineManagedStyle>(Counter());
}

void EngineSheet::Repaint() { Write("Repaint", repaints_, repaints_ + 1); }

std::shared_ptr<IRuzDocument> EngineSheet::Document() {
    Enter("Document");
    return InterfaceCast<IRuzDocument>(OwningDocument());
}

std::shared_ptr<IRuzLayers> EngineSheet::Layers() {
    Enter("Layers");
    return layers_;
}

std::shared_ptr<IRuzLayerGroups> EngineSheet::LayerGroups() {
    Enter("LayerGroups");
    return layerGroups_;
}

bool EngineSheet::CreateDisplayOverrides() {
    Enter("CreateDisplayOverrides");
    // An existing table is kept with its contents; true means that this call made it.
    if (overrides_) return false;
    overrides_ = std::make_shared<EngineDisplayOverrides>(Counter());
    return true;
}

std::shared_ptr<IRuzDisplayOverrides> EngineSheet::DisplayOverrides() {
    Enter("DisplayOverrides");
    // The table must have been made by CreateDisplayOverrides before it is asked for.
    RuzRequire(overrides_);
    return overrides_;
}

std::shared_ptr<IRuzObjects> EngineSheet::Locate(double x, double y, double tolerance,
                                                 const std::shared_ptr<IRuzLocateFilter>& filter) {
    Enter("Locate");
    // The cast gives null both for no filter and for a filter of another implementation, so the
    // next line tells them apart: the first means no filtering, the second is an error.
    const auto* ownFilter = InterfaceCast<const EngineLocateFilter>(filter.get());
    if (filter && !ownFilter) ThrowEngineArgumentError("The filter is not one of this engine");
    std::vector<Located> found;
    CollectNear(*this, {x, y}, tolerance, ownFilter, found);
    // The stable sort keeps tree order among equal distances: hits A, B, C at 2, 0, 2 come out as
    // B, A, C. The result is a snapshot, so objects added later do not appear in it.
    std::stable_sort(found.begin(), found.end(), [](const Located& a, const Located& b) { return a.Distance < b.Distance; });
    auto results = std::make_shared<LocatedObjects>(Counter());
    for (const auto& hit : found) results->Items().Add(hit.Object);
    return results;
}

template <class Kind>
std::shared_ptr<Kind> EngineSheet::AddDrawn(int32_t type, const Curve2d& curve) {
    // The cast is unchecked, so callers must pass a type whose object is an EngineGraphic. The
    // curve must be of that type's kind, and Kind must be an interface the object implements.
    auto object = std::static_pointer_cast<EngineGraphic>(Add(type));
    object->SetCurve(curve);
    return InterfaceCast<Kind>(object);
}

std::shared_ptr<IRuzSymbol> EngineSheet::AddSymbol(int32_t, const std::string& path, double x, double y) {
    Enter("Symbols.Add");
    // The symbol is made outside the tree and adopted only after it has loaded, so a failed load
    // leaves nothing on the sheet and subscribers hear of a complete symbol. Errors from Adopt lie
    // outside the try block and reach the caller.
    auto symbol = std::static_pointer_cast<EngineSymbol>(MakeDrawingObject(ruzSymbol2d, Counter(), OwningApplication()));
    std::string baseName;
    try {
        const auto definition = ReadSymbolDefinition(path);
        symbol->Load(*definition, path, {x, y});
        baseName = definition->Name;
    } catch (const std::exception&) {
        return nullptr;  // a missing or broken definition places nothing
    }
    // The empty name asks for a fresh one based on the definition's name, so placing the same
    // definition twice does not clash.
    Adopt(symbol, "", baseName);
    return symbol;
}

std::shared_ptr<IRuzTextBox> EngineSheet::AddTextBox(double x, double y) {
    Enter("TextBoxes.Add");
    auto box = std::static_pointer_cast<EngineTextBox>(Add(ruzTextBox));
    box->PlaceAt({x, y});
    return box;
}

std::shared_ptr<IRuzPoint> EngineSheet::AddPoint(double x, double y) {
    Enter("Points.Add");
    return AddDrawn<IRuzPoint>(ruzPoint2d, CurveFromNumbers(ruzPoint2d, {x, y}));
}

std::shared_ptr<IRuzLine> EngineSheet::AddLine(double x1, double y1, double x2, double y2) {
    Enter("Lines.Add");
    return AddDrawn<IRuzLine>(ruzLine2d, CurveFromNumbers(ruzLine2d, {x1, y1, x2, y2}));
}

std::shared_ptr<IRuzArc> EngineSheet::AddArcByCenterStartEnd(double xc, double yc, double xs, double ys, double xe,
                                                             double ye) {
    Enter("Arcs.AddByCenterStartEnd");
    return AddDrawn<IRuzArc>(ruzArc2d, CurveFromNumbers(ruzArc2d, {xc, yc, xs, ys, xe, ye}));
}

std::shared_ptr<IRuzCircle> EngineSheet::AddCircle(double xc, double yc, double radius) {
    Enter("Circles.Add");
    return AddDrawn<IRuzCircle>(ruzCircle2d, CurveFromNumbers(ruzCircle2d, {xc, yc, radius}));
}

std::shared_ptr<IRuzEllipse> EngineSheet::AddEllipse(double xc, double yc, double xm, double ym, double ratio,
                                                     int32_t orientation) {
    Enter("Ellipses.Add");
    // Converted first because a braced list of doubles does not accept a non-constant integer,
    // which would be a narrowing conversion.
    const double turn = orientation;
    return AddDrawn<IRuzEllipse>(ruzEllipse2d, CurveFromNumbers(ruzEllipse2d, {xc, yc, xm, ym, ratio, turn}));
}

std::shared_ptr<IRuzEllipticalArc> EngineSheet::AddEllipticalArc(double xc, double yc, double xm, double ym,
                                                                 double ratio, int32_t orientation, double startAngle,
                                                                 double endAngle) {
    Enter("EllipticalArcs.Add");
    const double turn = orientation;
    return AddDrawn<IRuzEllipticalArc>(
        ruzEllipticalArc2d, CurveFromNumbers(ruzEllipticalArc2d, {xc, yc, xm, ym, ratio, turn, startAngle, endAngle}));
}

std::shared_ptr<IRuzLineString> EngineSheet::AddLineString(int32_t coordinateCount,
                                                           const VariantArray<double>& coordinates) {
    Enter("LineStrings.Add");
    return AddDrawn<IRuzLineString>(ruzLineString2d, PolylineCurve{PointsFromCoordinates(coordinateCount, coordinates)});
}

std::shared_ptr<IRuzLineString> EngineSheet::AddLineStringByGeometry(const std::shared_ptr<IRuzGeometry>& geometry) {
    Enter("LineStrings.AddByGeometry");
    auto* own = InterfaceCast<EngineGeometry>(&RuzRequire(geometry));
    // A geometry of another implementation gets type 0 here, so it skips the line branch and is
    // left to GeometryCurve below.
    const int32_t type = own ? own->GeometryType() : 0;
    // A single line is accepted as well and converted to a polyline, since the new object can hold
    // only that kind of curve.
    if (type == EngineGeometryType::Line)
        return AddDrawn<IRuzLineString>(ruzLineString2d, std::get<LineCurve>(own->Curve()).AsPolyline());
    return AddDrawn<IRuzLineString>(ruzLineString2d, GeometryCurve(geometry, EngineGeometryType::LineString));
}

std::shared_ptr<IRuzRectangle> EngineSheet::AddRectangle(const std::shared_ptr<IRuzGeometry>& geometry) {
    Enter("Rectangles.Add");
    return AddDrawn<IRuzRectangle>(ruzRectangle2d, GeometryCurve(geometry, EngineGeometryType::Rectangle));
}

void EngineSheet::Paste() {
    Enter("Paste");
    // The clipboard belongs to the application, which draws it onto the sheet passed in; the sheet
    // must therefore be used while its application is alive.
    OwningApplication()->PasteClipboard(*this);
}
