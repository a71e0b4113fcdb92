#include "xml/XmlPrimitiveBuilder.h"

#include <string>
#include <utility>

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "core/HXContext.h"
#include "core/StoredKinds.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"
#include "xml/XmlGeometryReaders.h"
#include "xml/XmlReaders.h"
#include "xml/XmlStyleReaders.h"
#include "xml/XmlSymbolWriters.h"
#include "xml/XmlTextBoxReader.h"
#include "xml/XmlTransforms.h"

namespace XML_IO {

namespace {

// Where one graphic is being built, and what of it exists so far, for a failure to hand back.
struct Site {
    HXContext& Context;
    IRuzSheet& Sheet;
    std::shared_ptr<IRuzObject>& Made;
};

// The symbol of the element's definition file, placed at the sheet's origin; nothing when the file
// cannot be found (the user has been told).
std::shared_ptr<IRuzSymbol> PlaceSymbol(Site& site, pugi::xml_node geometry) {
    std::string path = RequiredAttribute(geometry, XML_DTD.sSymbolReference);
    const auto folder = RequireObject(RequireObject(Application(), "XML_IO").SymbolLibrary(), "XML_IO").Folder();
    if (!site.Context.SymbolFiles().FixupSymbolPath(path, folder)) return nullptr;
    auto symbol = site.Sheet.AddSymbol(StoredKinds::kPlaceSymbol, path, 0.0, 0.0);
    if (!symbol) RaiseXMLError(*GetXMLError(kCannotLoadSymbolCode), " file: " + path);
    return symbol;
}

// A smart label hosting its symbol, placed by the element's transform.
std::shared_ptr<IRuzObject> BuildSmartLabel(Site& site, pugi::xml_node geometry) {
    const auto symbol = PlaceSymbol(site, geometry);
    if (!symbol) return nullptr;
    const pugi::xml_node transform = geometry.child(XML_DTD.sTransform);
    symbol->Transform(ReadTransform(transform));
    bool reflected = false;
    double rotation = 0, scale = 0, shiftX = 0, shiftY = 0;
    ReadTransformProperties(transform, reflected, rotation, scale, shiftX, shiftY);
    const auto sheet = RuzAs<IRuzSheet>(site.Context.Sheet());
    return SymbolUtilities::CreateLabelFromSymbol(sheet, nullptr, 0, 0, symbol, shiftX, shiftY, rotation, reflected);
}

// The engine brings a new symbol's range up to date when asked with constraint calculation on, which
// is switched off again after; the answer itself is not needed, and a symbol that cannot give one is
// built all the same.
void RefreshRange(Site& site, IRuzSymbol& symbol) {
    const auto document = site.Sheet.Document();
    RuzRequire(document).CalculateOn();
    TryOr(false, [&] {
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        symbol.Range(xmin, ymin, xmax, ymax);
        return true;
    });
    document->CalculateOff();
}

std::shared_ptr<IRuzObject> BuildSymbolInstance(Site& site, pugi::xml_node geometry) {
    const auto symbol = PlaceSymbol(site, geometry);
    if (!symbol) return nullptr;
    site.Made = symbol;
    ReadSymbolParameters(geometry, symbol);
    symbol->Transform(ReadTransform(geometry.child(XML_DTD.sTransform)));
    RefreshRange(site, *symbol);
    return symbol;
}

std::shared_ptr<IRuzObject> BuildTextBox(Site& site, pugi::xml_node geometry) {
    double x = 0, y = 0;
    ReadPoint2d(geometry, x, y);
    const auto box = site.Sheet.AddTextBox(x, y);
    site.Made = box;
    ReadTextBox(geometry, box);
    return box;
}

std::shared_ptr<IRuzObject> BuildPoint(Site& site, pugi::xml_node geometry) {
    double x = 0, y = 0;
    ReadPoint2d(geometry, x, y);
    return site.Sheet.AddPoint(x, y);
}

std::shared_ptr<IRuzObject> BuildLine(Site& site, pugi::xml_node geometry) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ReadLine2d(geometry, x1, y1, x2, y2);
    return site.Sheet.AddLine(x1, y1, x2, y2);
}

// The engine draws arcs anticlockwise only: a clockwise arc is the same curve run from its end.
std::shared_ptr<IRuzObject> BuildArc(Site& site, pugi::xml_node geometry) {
    double xs = 0, ys = 0, xc = 0, yc = 0, xe = 0, ye = 0;
    int32_t orientation = 0;
    ReadArc2d(geometry, xs, ys, xc, yc, xe, ye, orientation);
    if (orientation == 0) {
        std::swap(xs, xe);
        std::swap(ys, ye);
    }
    return site.Sheet.AddArcByCenterStartEnd(xc, yc, xs, ys, xe, ye);
}

std::shared_ptr<IRuzObject> BuildCircle(Site& site, pugi::xml_node geometry) {
    double xc = 0, yc = 0, radius = 0;
    ReadCircle2d(geometry, xc, yc, radius);
    return site.Sheet.AddCircle(xc, yc, radius);
}

std::shared_ptr<IRuzObject> BuildEllipse(Site& site, pugi::xml_node geometry) {
    double xc = 0, yc = 0, xm = 0, ym = 0, ratio = 0;
    int32_t orientation = 0;
    ReadEllipse2d(geometry, xc, yc, xm, ym, ratio, orientation);
    return site.Sheet.AddEllipse(xc, yc, xm, ym, ratio, orientation);
}

std::shared_ptr<IRuzObject> BuildEllipticalArc(Site& site, pugi::xml_node geometry) {
    double xc = 0, yc = 0, xm = 0, ym = 0, ratio = 0, startAngle = 0, endAngle = 0;
    int32_t orientation = 0;
    ReadEllipticalArc2d(geometry, xc, yc, xm, ym, ratio, orientation, startAngle, endAngle);
    return site.Sheet.AddEllipticalArc(xc, yc, xm, ym, ratio, orientation, startAngle, endAngle);
}

std::shared_ptr<IRuzObject> BuildLineString(Site& site, pugi::xml_node geometry) {
    int32_t count = 0;
    VariantArray<double> coordinates;
    ReadLineString2d(geometry, count, coordinates);
    return site.Sheet.AddLineString(2 * count, coordinates);
}

std::shared_ptr<IRuzObject> BuildRectangle(Site& site, pugi::xml_node geometry) {
    double x = 0, y = 0, width = 0, height = 0, angle = 0;
    int32_t orientation = 0;
    ReadRectangle2d(geometry, x, y, width, height, angle, orientation);
    auto shape = RuzRequire(RuzRequire(site.Context.RUZApplication()).GeometryServices()).CreateRectangleGeometry2d();
    shape->SetRectangle(x, y, width, height, angle, orientation);
    return site.Sheet.AddRectangle(shape);
}

using Builder = std::shared_ptr<IRuzObject> (*)(Site& site, pugi::xml_node geometry);

// The geometry elements and the builder of each one's graphic.
constexpr std::pair<const char*, Builder> kBuilders[] = {
    {XML_DTD.sSmartLabel, BuildSmartLabel},
    {XML_DTD.sTextBox, BuildTextBox},
    {XML_DTD.sSymbolInstance, BuildSymbolInstance},
    {XML_DTD.sPoint2d, BuildPoint},
    {XML_DTD.sLine2d, BuildLine},
    {XML_DTD.sArc2d, BuildArc},
    {XML_DTD.sCircle2d, BuildCircle},
    {XML_DTD.sEllipse2d, BuildEllipse},
    {XML_DTD.sEllipticArc2d, BuildEllipticalArc},
    {XML_DTD.sLineString2d, BuildLineString},
    {XML_DTD.sRectangle2d, BuildRectangle},
};

std::shared_ptr<IRuzObject> Build(Site& site, pugi::xml_node geometry) {
    const std::string name = geometry.name();
    for (const auto& [element, build] : kBuilders)
        if (name == element) return build(site, geometry);
    return nullptr;
}

}  // namespace

// The style comes first in the element but is applied last, once the graphic exists.
std::shared_ptr<IRuzObject> ConstructPrimitive(const std::shared_ptr<HXContext>& context, pugi::xml_node primitive) {
    std::shared_ptr<IRuzObject> made;
    std::shared_ptr<IRuzObject> result;
    const bool built = TrapStep("XML_IO::ConstructPrimitive", [&] {
        HXContext& ctx = RequireObject(context, "XML_IO");
        Site site{ctx, RuzRequire(ctx.Sheet()), made};
        PrimitiveStyle style;
        const pugi::xml_node geometry = ReadPrimitiveStyle(primitive, style);
        result = Build(site, geometry);
        if (result) ChangeStyleEx(result, style);
    });
    return built ? result : made;
}

}  // namespace XML_IO
