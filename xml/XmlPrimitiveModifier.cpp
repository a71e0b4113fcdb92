/*
 * Brings an existing graphic into line with its element by way of a table. ModifyGeometry reads
 * the style and gets the geometry element, ApplyGeometry finds the row of that name and checks the
 * graphic's kind, and the row's function reads the new values and writes them to the graphic. They
 * share one Change, whose step text each stage overwrites, so that a failure report ends with the
 * stage reached. Apart from the text box, the shape functions read all their values before the
 * first write, so an element with a missing value leaves the shape alone.
 */
#include "xml/XmlPrimitiveModifier.h"

#include <cmath>
#include <string>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "core/Geometry.h"
#include "core/HXContext.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"
#include "xml/XML_IO.h"
#include "xml/XmlGeometryReaders.h"
#include "xml/XmlStyleReaders.h"
#include "xml/XmlTextBoxReader.h"
#include "xml/XmlTransforms.h"

namespace XML_IO {

namespace {

// The graphic being changed, and the step the change has reached, for the report of a failure.
struct Change {
    HXContext& Context;
    const std::shared_ptr<IRuzObject>& Object;
    // Refers to a local of ModifyGeometry that outlives the trapped block, so the error handler
    // can still read it.
    std::string& Step;
};

// Serves the elliptical arc and the rectangle, whose shape is replaced as a whole instead of value
// by value.
IRuzGeometryServices& GeometryServices(Change& change) {
    return RuzRequire(RuzRequire(change.Context.RUZApplication()).GeometryServices());
}

void ModifyTextBox(Change& change, pugi::xml_node geometry) {
    // Set before the first read, so a missing `x` is already reported under this step, which also
    // covers the writes below. The other shape functions do the same.
    change.Step = "ReadTextBox objGeomElement, objRuzObject";
    double x = 0, y = 0;
    ReadPoint2d(geometry, x, y);
    const auto box = RuzAs<IRuzTextBox>(change.Object);
    // The origin is written before ReadTextBox reads the rest, so a failure there leaves the box
    // moved.
    box->SetOrigin(x, y, 0.0);
    ReadTextBox(geometry, box);
}

// Undoing the current placement before applying the new one, rather than one product of the two,
// keeps each engine call a plain placement the engine can always take.
void ModifySymbol(Change& change, pugi::xml_node geometry) {
    change.Step = "Set Xform = ReadTransform(objGeomElement.selectSingleNode(XML_DTD.sTransform))";
    const auto wanted = ReadTransform(geometry.child(XML_DTD.sTransform));
    const auto symbol = RuzAs<IRuzGraphic>(change.Object);
    const auto current = symbol->GetTransform();
    // This check of the current transform also covers the Inverse call below, which makes none of
    // its own.
    if (RuzRequire(current).IsEqual(wanted)) return;
    // The inverse must come first, since Transform adds to the placement the symbol already has. A
    // symbol shifted by (10, 5) and wanted at (12, 5) goes back by (-10, -5), then out by (12, 5).
    // A failure between the two calls leaves it with its old placement undone.
    symbol->Transform(current->Inverse());
    symbol->Transform(wanted);
}

void ModifyPoint(Change& change, pugi::xml_node geometry) {
    change.Step = "ReadPoint2d objGeomElement, x, y";
    double x = 0, y = 0;
    ReadPoint2d(geometry, x, y);
    const auto point = RuzAs<IRuzPoint>(change.Object);
    point->SetX(x);
    point->SetY(y);
}

void ModifyLine(Change& change, pugi::xml_node geometry) {
    change.Step = "ReadLine2d objGeomElement, dX1, dY1, dX2, dY2";
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ReadLine2d(geometry, x1, y1, x2, y2);
    const auto line = RuzAs<IRuzLine>(change.Object);
    // The ends are set one after the other, so a failure in the second call leaves a line from the
    // new start to the old end.
    line->SetStartPoint(x1, y1);
    line->SetEndPoint(x2, y2);
}

// The radius comes from the end point alone; the start point only gives the direction it lies in.
void ModifyArc(Change& change, pugi::xml_node geometry) {
    change.Step = "ReadArc2d objGeomElement, dXs, dYs, dXc, dYc, dXe, dYe, geoOrientation";
    double xs = 0, ys = 0, xc = 0, yc = 0, xe = 0, ye = 0;
    int32_t orientation = 0;
    ReadArc2d(geometry, xs, ys, xc, yc, xe, ye, orientation);
    const auto arc = RuzAs<IRuzArc>(change.Object);
    arc->SetCenterPoint(xc, yc);
    // The ends stay as read and the orientation tells the engine which way the arc runs, whereas
    // BuildArc swaps the ends of a clockwise arc because its call takes no orientation.
    arc->SetOrientation(orientation);
    // The helper gives the square of the distance: centre (1, 1) and end (4, 5) make 9 + 16 = 25,
    // so the radius is 5.
    arc->SetRadius(std::sqrt(Geometry::SquareOfDistanceBetweenPoints(xc, yc, xe, ye)));
    arc->SetStartPoint(xs, ys);
    arc->SetEndPoint(xe, ye);
}

void ModifyCircle(Change& change, pugi::xml_node geometry) {
    change.Step = "ReadCircle2d objGeomElement, dXc, dYc, dRadius";
    double xc = 0, yc = 0, radius = 0;
    ReadCircle2d(geometry, xc, yc, radius);
    const auto circle = RuzAs<IRuzCircle>(change.Object);
    circle->SetCenterPoint(xc, yc);
    circle->SetRadius(radius);
}

void ModifyEllipse(Change& change, pugi::xml_node geometry) {
    change.Step = "ReadEllipse2d objGeomElement, dXc, dYc, dXm, dYm, dRatio, geoOrientation";
    double xc = 0, yc = 0, xm = 0, ym = 0, ratio = 0;
    int32_t orientation = 0;
    ReadEllipse2d(geometry, xc, yc, xm, ym, ratio, orientation);
    const auto ellipse = RuzAs<IRuzEllipse>(change.Object);
    ellipse->SetCenterPoint(xc, yc);
    // The major axis is a vector from the centre, not a point on the sheet: (4, 0) with a ratio of
    // 0.5 means semi-axes of 4 and 2 wherever the centre lies.
    ellipse->SetMajorAxis(xm, ym);
    ellipse->SetMinorMajorRatio(ratio);
    ellipse->SetOrientation(orientation);
}

void ModifyEllipticalArc(Change& change, pugi::xml_node geometry) {
    change.Step =
        "ReadEllipticalArc2d objGeomElement, dXc, dYc, dXm, dYm, dRatio, geoOrientation, dStartAngle, dEndAngle";
    double xc = 0, yc = 0, xm = 0, ym = 0, ratio = 0, startAngle = 0, endAngle = 0;
    int32_t orientation = 0;
    ReadEllipticalArc2d(geometry, xc, yc, xm, ym, ratio, orientation, startAngle, endAngle);
    const auto shape = GeometryServices(change).CreateEllipticalArcGeometry2d();
    // The new shape is filled apart from the graphic, which changes only at SetGeometry, so values
    // refused here leave it as it was.
    shape->SetEllipticalArc(xc, yc, xm, ym, ratio, orientation, startAngle, endAngle);
    RuzAs<IRuzPrimitive>(change.Object)->SetGeometry(shape);
}

// The engine takes the number of points here, where adding a line string takes the number of
// coordinates.
void ModifyLineString(Change& change, pugi::xml_node geometry) {
    change.Step = "ReadLineString2d objGeomElement, nPoints, Points";
    int32_t count = 0;
    VariantArray<double> coordinates;
    ReadLineString2d(geometry, count, coordinates);
    // Three vertices pass 3 with six coordinates, where BuildLineString passes 6.
    RuzAs<IRuzLineString>(change.Object)->SetVertices(count, coordinates);
}

void ModifyRectangle(Change& change, pugi::xml_node geometry) {
    change.Step = "ReadRectangle2d objGeomElement, dX, dY, dWidth, dHeight, dAngle, geoOrientation";
    double x = 0, y = 0, width = 0, height = 0, angle = 0;
    int32_t orientation = 0;
    ReadRectangle2d(geometry, x, y, width, height, angle, orientation);
    const auto shape = GeometryServices(change).CreateRectangleGeometry2d();
    shape->SetRectangle(x, y, width, height, angle, orientation);
    // As with the elliptical arc, this single call is the only one that touches the graphic.
    RuzAs<IRuzPrimitive>(change.Object)->SetGeometry(shape);
}

using Modifier = void (*)(Change& change, pugi::xml_node geometry);

// One geometry element: the kind of graphic it may change (0 for any), the name of that kind that
// ends the refusal's detail, the step entered before the kind is checked (none for most), and how
// it changes the graphic. The refusal texts reach the server's logs: keep them as they are.
struct Branch {
    const char* Element;
    int32_t RequiredType;
    const char* KindName;
    // When null, the kind check runs under the "Select Case" step that ApplyGeometry has set.
    const char* CaseStep;
    Modifier Apply;
};

constexpr const char* kSymbolCase =
    "XML_DTD.sSymbolInstance, XML_DTD.sLabel, XML_DTD.sSymbol, XML_DTD.sHoldCloud, XML_DTD.sArrow";

// The first row whose name matches is used, so each element name should appear once. A new element
// needs a row here and a function that casts the graphic to the type its kind supports.
constexpr Branch kBranches[] = {
    {XML_DTD.sTextBox, 0, "", nullptr, ModifyTextBox},
    {XML_DTD.sSymbolInstance, ruzSymbol2d, " to: igsymbol2d", kSymbolCase, ModifySymbol},
    {XML_DTD.sLabel, ruzSymbol2d, " to: igsymbol2d", kSymbolCase, ModifySymbol},
    {XML_DTD.sSymbol, ruzSymbol2d, " to: igsymbol2d", kSymbolCase, ModifySymbol},
    {XML_DTD.sHoldCloud, ruzSymbol2d, " to: igsymbol2d", kSymbolCase, ModifySymbol},
    {XML_DTD.sArrow, ruzSymbol2d, " to: igsymbol2d", kSymbolCase, ModifySymbol},
    {XML_DTD.sPoint2d, ruzPoint2d, " to: igpoint2d", nullptr, ModifyPoint},
    {XML_DTD.sLine2d, ruzLine2d, " to: igline2d", nullptr, ModifyLine},
    {XML_DTD.sArc2d, ruzArc2d, " to: ruzArc2d", nullptr, ModifyArc},
    {XML_DTD.sCircle2d, ruzCircle2d, " to: ruzCircle2d", nullptr, ModifyCircle},
    {XML_DTD.sEllipse2d, ruzEllipse2d, " to: ruzEllipse2d", nullptr, ModifyEllipse},
    {XML_DTD.sEllipticArc2d, ruzEllipticalArc2d, " to: ruzEllipticalArc2d", nullptr, ModifyEllipticalArc},
    {XML_DTD.sLineString2d, ruzLineString2d, " to: ruzLineString2d", nullptr, ModifyLineString},
    {XML_DTD.sRectangle2d, ruzRectangle2d, " to: ruzRectangle2d", nullptr, ModifyRectangle},
};

void ApplyGeometry(Change& change, pugi::xml_node geometry) {
    const std::string name = geometry.name();
    change.Step = "Select Case " + name;
    for (const Branch& branch : kBranches) {
        if (name != branch.Element) continue;
        // Entered before the kind check, so a refused symbol element is reported under the symbol
        // step.
        if (branch.CaseStep) change.Step = branch.CaseStep;
        // The object is first required here, after a row has matched, so an unknown element gets
        // past this function without it.
        const int32_t type = RuzRequire(change.Object).Type();
        // Checked before the row's function runs, so a refusal comes before any value is read or
        // written. The text box row has 0 and skips the test, leaving the cast in ModifyTextBox to
        // deal with another kind.
        if (branch.RequiredType != 0 && type != branch.RequiredType)
            RaiseXMLError(*GetXMLError(kKindChangeRefused), " from: " + std::to_string(type) + branch.KindName);
        branch.Apply(change, geometry);
        return;
    }
}

}  // namespace

// The style comes first in the element but is applied last, so that a refused or failed change
// leaves the graphic's style as it was.
void ModifyGeometry(const std::shared_ptr<HXContext>& context, const std::shared_ptr<IRuzObject>& object,
                    pugi::xml_node element) {
    // Declared outside the trapped block because the error handler below adds it to the report.
    std::string step = "Set objPrimitiveElement = objElement.selectSingleNode(XML_DTD.sPrimitive)";
    TrapWith(
        false,
        [&] {
            // Made inside the trapped block, so a missing context is reported like any other
            // failure.
            Change change{RequireObject(context, "XML_IO"), object, step};
            RequireXmlNode(element);
            const pugi::xml_node primitive = element.child(XML_DTD.sPrimitive);
            if (!primitive) {
                // Reported directly instead of raised, so this message carries its own context
                // text and no step. The False returned is not used.
                TraceLog::Instance().ReportError("", "Missing Primitive element", "", 0, 0, "XMLIO::ModifyGeometry");
                return false;
            }
            step = "Set objStyleElement = objPrimitiveElement.selectSingleNode(XML_DTD.sStyle)";
            PrimitiveStyle style;
            const pugi::xml_node geometry = ReadPrimitiveStyle(primitive, style);
            ApplyGeometry(change, geometry);
            // No step is set for this call, so a failure in it is reported under the last step the
            // geometry change entered.
            ChangeStyleEx(object, style);
            return true;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, "XML_IO::ModifyGeometry", " @ " + step); });
}

}  // namespace XML_IO
