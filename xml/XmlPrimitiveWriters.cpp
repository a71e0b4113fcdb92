/*
 * Turns an annotation item's engine object into XML under a new Primitive element: its line style
 * first, unless it is a text box, then its shape. WritePrimitive runs both steps; WriteGeometry
 * goes by the object's kind and hands over to a writer that casts the object and copies its values
 * into one element. The style travels through a StyleDescription, which DescribeStyle fills and
 * AddStyle writes. The two paths treat errors differently: a style part that fails is dropped on
 * its own, whereas a failure in a geometry writer here ends WritePrimitive with false.
 */
#include "xml/XmlPrimitiveWriters.h"

#include <string>
#include <utility>

#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"
#include "xml/XmlStyleReaders.h"
#include "xml/XmlSymbolWriters.h"
#include "xml/XmlTextBoxWriter.h"

namespace XML_IO {

namespace {

// The pattern name the server reads for a solid line: do not change it.
constexpr const char* kContinuous = "Continuous";

// Runs one part of the style; a part that fails is left out.
template <class Body>
void Optional(Body&& body) {
    // TryOr works with a value, so the body is followed by true; the result itself is not used.
    // When the right-hand side of an assignment in the body throws, the field on its left keeps
    // its default.
    TryOr(false, [&] {
        body();
        return true;
    });
}

void WritePoint2d(pugi::xml_node primitive, const std::shared_ptr<IRuzObject>& object) {
    const auto point = RuzAs<IRuzPoint>(object);
    pugi::xml_node element = AddElement(primitive, XML_DTD.sPoint2d);
    WritePoint(element, XML_DTD.sX, point->X(), XML_DTD.sY, point->Y());
}

void WriteLine2d(pugi::xml_node primitive, const std::shared_ptr<IRuzObject>& object) {
    const auto line = RuzAs<IRuzLine>(object);
    pugi::xml_node element = AddElement(primitive, XML_DTD.sLine2d);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    line->GetStartPoint(x1, y1);
    line->GetEndPoint(x2, y2);
    WritePoint(element, XML_DTD.sX1, x1, XML_DTD.sY1, y1);
    WritePoint(element, XML_DTD.sX2, x2, XML_DTD.sY2, y2);
}

// The centre, and for the elliptical kinds the major axis, which every conic element starts with.
void WriteCentre(pugi::xml_node element, IRuzConic& conic) {
    double x = 0, y = 0;
    conic.GetCenterPoint(x, y);
    WritePoint(element, XML_DTD.sXc, x, XML_DTD.sYc, y);
}

void WriteMajorAxis(pugi::xml_node element, IRuzConic& conic) {
    double x = 0, y = 0;
    conic.GetMajorAxis(x, y);
    WritePoint(element, XML_DTD.sXm, x, XML_DTD.sYm, y);
}

// No radius is written, as it follows from the distance between centre and start point. Centre,
// start and end alone would fit two arcs, one each way round, so the orientation is needed as
// well.
void WriteArc2d(pugi::xml_node primitive, const std::shared_ptr<IRuzObject>& object) {
    const auto arc = RuzAs<IRuzArc>(object);
    pugi::xml_node element = AddElement(primitive, XML_DTD.sArc2d);
    WriteCentre(element, *arc);
    double x = 0, y = 0;
    arc->GetStartPoint(x, y);
    WritePoint(element, XML_DTD.sXs, x, XML_DTD.sYs, y);
    // Reuses x and y, so the start point has to be written before this call overwrites them.
    arc->GetEndPoint(x, y);
    WritePoint(element, XML_DTD.sXe, x, XML_DTD.sYe, y);
    WriteOrientation(element, arc->Orientation());
}

void WriteCircle2d(pugi::xml_node primitive, const std::shared_ptr<IRuzObject>& object) {
    const auto circle = RuzAs<IRuzCircle>(object);
    pugi::xml_node element = AddElement(primitive, XML_DTD.sCircle2d);
    WriteCentre(element, *circle);
    WriteDouble(element, XML_DTD.sRadius, circle->Radius());
}

void WriteEllipse2d(pugi::xml_node primitive, const std::shared_ptr<IRuzObject>& object) {
    const auto ellipse = RuzAs<IRuzEllipse>(object);
    pugi::xml_node element = AddElement(primitive, XML_DTD.sEllipse2d);
    WriteCentre(element, *ellipse);
    WriteMajorAxis(element, *ellipse);
    WriteDouble(element, XML_DTD.sRatio, ellipse->MinorMajorRatio());
    WriteOrientation(element, ellipse->Orientation());
}

void WriteEllipticArc2d(pugi::xml_node primitive, const std::shared_ptr<IRuzObject>& object) {
    const auto arc = RuzAs<IRuzEllipticalArc>(object);
    pugi::xml_node element = AddElement(primitive, XML_DTD.sEllipticArc2d);
    WriteCentre(element, *arc);
    WriteMajorAxis(element, *arc);
    // Major radius 4 and minor radius 2 give the ratio 0.5, in the same attribute that
    // WriteEllipse2d fills from MinorMajorRatio.
    WriteDouble(element, XML_DTD.sRatio, arc->MinorRadius() / arc->MajorRadius());
    WriteOrientation(element, arc->Orientation());
    const double start = arc->StartAngle();
    WriteDouble(element, XML_DTD.sStartAngle, start);
    // The object gives a sweep but the element holds an end angle, so the two are added: start 5.5
    // and sweep 1.5 give 7. The sum is not brought back into one turn here, so end minus start is
    // still the sweep.
    WriteDouble(element, XML_DTD.sEndAngle, start + arc->SweepAngle());
}

void WriteLineString2d(pugi::xml_node primitive, const std::shared_ptr<IRuzObject>& object) {
    const auto lineString = RuzAs<IRuzLineString>(object);
    pugi::xml_node element = AddElement(primitive, XML_DTD.sLineString2d);
    const int32_t count = lineString->VertexCount();
    // Vertices are numbered from 1, so the last index equals the count: 3 vertices are read as 1,
    // 2, 3. The Point2d children keep that order, and a count of 0 leaves the element without
    // points.
    for (int32_t index = 1; index <= count; ++index) {
        double x = 0, y = 0;
        lineString->GetVertex(index, x, y);
        WritePoint(AddElement(element, XML_DTD.sPoint2d), XML_DTD.sX, x, XML_DTD.sY, y);
    }
}

void WriteRectangle2d(pugi::xml_node primitive, const std::shared_ptr<IRuzObject>& object) {
    const auto rectangle = RuzAs<IRuzRectangle>(object);
    pugi::xml_node element = AddElement(primitive, XML_DTD.sRectangle2d);
    double x = 0, y = 0;
    rectangle->GetAnchorPoint(x, y);
    WritePoint(element, XML_DTD.sX, x, XML_DTD.sY, y);
    WriteDouble(element, XML_DTD.sWidth, rectangle->Width());
    WriteDouble(element, XML_DTD.sHeight, rectangle->Height());
    WriteDouble(element, XML_DTD.sAngle, rectangle->Angle());
    WriteOrientation(element, rectangle->Orientation());
}

using GeometryWriter = void (*)(pugi::xml_node primitive, const std::shared_ptr<IRuzObject>& object);

// The kinds drawn as plain geometry and the writer of each one's element.
constexpr std::pair<int32_t, GeometryWriter> kGeometryWriters[] = {
    {ruzPoint2d, WritePoint2d},           {ruzLine2d, WriteLine2d},           {ruzArc2d, WriteArc2d},
    {ruzCircle2d, WriteCircle2d},         {ruzEllipse2d, WriteEllipse2d},     {ruzEllipticalArc2d, WriteEllipticArc2d},
    {ruzLineString2d, WriteLineString2d}, {ruzRectangle2d, WriteRectangle2d},
};

// The geometry element of the object's kind; kinds without one write nothing.
void WriteGeometry(pugi::xml_node primitive, const std::shared_ptr<IRuzObject>& object,
                   const std::shared_ptr<IRuzTransform>& assemblyTransform) {
    // Text boxes and symbols are handled before the table because their writers do not fit
    // GeometryWriter: they take an object already cast, and for a symbol the transform too.
    const int32_t type = object->Type();
    if (type == ruzTextBox) {
        // A pugi node is a handle, so this copy still refers to the same Primitive element.
        pugi::xml_node parent = primitive;
        WriteTextBox(parent, RuzAs<IRuzTextBox>(object));
        return;
    }
    if (type == ruzSymbol2d) {
        WriteSymbol(primitive, RuzAs<IRuzSymbol>(object), assemblyTransform);
        return;
    }
    for (const auto& [kind, write] : kGeometryWriters)
        if (kind == type) return write(primitive, object);
}

}  // namespace

bool WritePrimitive(pugi::xml_node parent, const std::shared_ptr<IHXAnnotationItem>& item,
                    const std::shared_ptr<IRuzTransform>& assemblyTransform) {
    return Trap("WritePrimitive", false, [&] {
        // Fetched before Primitive is appended, so an item that cannot give its object leaves the
        // parent unchanged.
        const auto object = RequireObject(item, "XML_IO").RUZobject();
        pugi::xml_node primitive = AddElement(parent, XML_DTD.sPrimitive);
        // Style has to be appended before the geometry, because ReadPrimitiveStyle gives back the
        // element that follows Style.
        if (RuzRequire(object).Type() != ruzTextBox) WriteStyle(primitive, item);
        WriteGeometry(primitive, object, assemblyTransform);
        return true;
    });
}

// Each read sits in its own Optional, so a failure in Color, for example, leaves only Colour unset
// and Width is still read.
StyleDescription DescribeStyle(IRuzLinearStyle& style) {
    StyleDescription described;
    Optional([&] { described.Name = style.Name(); });
    Optional([&] {
        if (const auto base = style.BaseStyle()) described.BaseName = base->Name();
    });
    // A style without a pattern is a known case and gets the solid name. A Pattern call that fails
    // leaves PatternName unset instead, which AddStyle treats as unknown.
    Optional([&] {
        const auto pattern = style.Pattern();
        described.PatternName = pattern ? pattern->Name() : kContinuous;
    });
    Optional([&] { described.Colour = style.Color(); });
    Optional([&] { described.Width = style.Width(); });
    return described;
}

pugi::xml_node AddStyle(pugi::xml_node parent, const StyleDescription& style, bool withUnreadChildren) {
    pugi::xml_node element = AddElement(parent, XML_DTD.sStyle);
    Optional([&] { SetAttribute(element, XML_DTD.sBaseStyle, style.BaseName); });
    Optional([&] { SetAttribute(element, XML_DTD.sStyleName, style.Name); });
    // Tests whether a value is held, not what it is, so a known colour 0 is written even without
    // the flag. The difference matters on reading: ReadStyleEx leaves its caller's colour alone
    // when the child is absent but takes over a 0 that was written. Width and LineStyle below
    // follow the same rule.
    if (style.Colour || withUnreadChildren)
        Optional([&] { SetAttribute(AddElement(element, XML_DTD.sColour), XML_DTD.sValue, std::to_string(style.Colour.value_or(0))); });
    if (style.Width || withUnreadChildren)
        Optional([&] { WriteDouble(AddElement(element, XML_DTD.sWidth), XML_DTD.sValue, style.Width.value_or(0)); });
    if (style.PatternName || withUnreadChildren)
        Optional([&] { SetAttribute(AddElement(element, XML_DTD.sLineStyle), XML_DTD.sName, style.PatternName.value_or(""), true); });
    return element;
}

// An "As Drawn" style is the named style alone: its parts are not written.
void WriteStyle(pugi::xml_node parent, const std::shared_ptr<IHXAnnotationItem>& item) {
    const auto style = LinearStyleOf(RequireObject(item).RUZobject());
    if (!style) return;
    StyleDescription described = DescribeStyle(*style);
    // ChangeStyleEx stops after assigning the named style when it is given this name as the base
    // style, so it would not apply the parts. A style derived from this one counts too, hence the
    // test of both names.
    if (described.Name == kAsDrawnStyle || described.BaseName == kAsDrawnStyle) {
        described.PatternName.reset();
        described.Colour.reset();
        described.Width.reset();
    }
    // The false matters after the resets above: with true, AddStyle would write the emptied parts
    // as 0, 0 and an empty pattern name.
    AddStyle(parent, described, false);
}

}  // namespace XML_IO
