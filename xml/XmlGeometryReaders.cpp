/*
 * Turns the attributes of one geometry element into plain numbers, handed back through reference
 * parameters. The readers hold no state: each pulls its values one at a time through
 * RequiredDouble, straight into the caller's variables. The elliptical arc reader starts with the
 * ellipse reader and the line string reader calls the point reader for each vertex, so a change to
 * either of those reaches both.
 */
#include "xml/XmlGeometryReaders.h"

#include <string>

#include "xml/XML_IO.h"
#include "xml/XmlReaders.h"

namespace XML_IO {

namespace {

// The builder tests an arc's orientation for 0 and the modifier passes these values on to the
// engine, so they cannot be renumbered here alone.
constexpr int32_t kClockwise = 0;
constexpr int32_t kAnticlockwise = 1;

// Arcs and ellipses are clockwise only when they say so.
int32_t ClockwiseWhenSaid(const std::string& orientation) {
    // The match is exact: "Clockwise" with a capital gives 1.
    return orientation == XML_DTD.sClockwise ? kClockwise : kAnticlockwise;
}

}  // namespace

void ReadPoint2d(pugi::xml_node element, double& x, double& y) {
    x = RequiredDouble(element, XML_DTD.sX);
    y = RequiredDouble(element, XML_DTD.sY);
}

void ReadLine2d(pugi::xml_node element, double& x1, double& y1, double& x2, double& y2) {
    x1 = RequiredDouble(element, XML_DTD.sX1);
    y1 = RequiredDouble(element, XML_DTD.sY1);
    x2 = RequiredDouble(element, XML_DTD.sX2);
    y2 = RequiredDouble(element, XML_DTD.sY2);
}

void ReadArc2d(pugi::xml_node element, double& xs, double& ys, double& xc, double& yc, double& xe, double& ye,
               int32_t& orientation) {
    // The three x values come before the three y values, unlike the parameters, which decides the
    // failure reported: with `cy` and `ex` both missing, it is `ex`.
    xs = RequiredDouble(element, XML_DTD.sXs);
    xc = RequiredDouble(element, XML_DTD.sXc);
    xe = RequiredDouble(element, XML_DTD.sXe);
    ys = RequiredDouble(element, XML_DTD.sYs);
    yc = RequiredDouble(element, XML_DTD.sYc);
    ye = RequiredDouble(element, XML_DTD.sYe);
    orientation = ClockwiseWhenSaid(getAttributeAsString(element, XML_DTD.sOrientation));
}

void ReadCircle2d(pugi::xml_node element, double& xc, double& yc, double& radius) {
    xc = RequiredDouble(element, XML_DTD.sXc);
    yc = RequiredDouble(element, XML_DTD.sYc);
    radius = RequiredDouble(element, XML_DTD.sRadius);
}

void ReadEllipse2d(pugi::xml_node element, double& xc, double& yc, double& xm, double& ym, double& ratio,
                   int32_t& orientation) {
    xc = RequiredDouble(element, XML_DTD.sXc);
    yc = RequiredDouble(element, XML_DTD.sYc);
    xm = RequiredDouble(element, XML_DTD.sXm);
    ym = RequiredDouble(element, XML_DTD.sYm);
    ratio = RequiredDouble(element, XML_DTD.sRatio);
    orientation = ClockwiseWhenSaid(RequiredAttribute(element, XML_DTD.sOrientation));
}

void ReadEllipticalArc2d(pugi::xml_node element, double& xc, double& yc, double& xm, double& ym, double& ratio,
                         int32_t& orientation, double& startAngle, double& endAngle) {
    ReadEllipse2d(element, xc, yc, xm, ym, ratio, orientation);
    startAngle = RequiredDouble(element, XML_DTD.sStartAngle);
    endAngle = RequiredDouble(element, XML_DTD.sEndAngle);
}

void ReadLineString2d(pugi::xml_node element, int32_t& count, VariantArray<double>& coordinates) {
    // Cleared before the element is checked, so a failure there still leaves 0.
    count = 0;
    RequireXmlNode(element);
    // Takes every child whatever its name, so one without `x` and `y` fails the read.
    for (pugi::xml_node vertex = element.first_child(); vertex; vertex = vertex.next_sibling()) {
        double x = 0, y = 0;
        ReadPoint2d(vertex, x, y);
        // Counted only once the vertex is read: a failure in the third leaves a count of 2 and
        // four coordinates.
        ++count;
        coordinates.LowerBound = 1;
        // Vertex 3 makes the size 6 and fills 5 and 6. At the first vertex, a longer array passed
        // in is cut to 2.
        coordinates.Values.resize(static_cast<size_t>(2 * count));
        coordinates.At(2 * count - 1) = x;
        coordinates.At(2 * count) = y;
    }
}

void ReadRectangle2d(pugi::xml_node element, double& x, double& y, double& width, double& height, double& angle,
                     int32_t& orientation) {
    x = RequiredDouble(element, XML_DTD.sX);
    y = RequiredDouble(element, XML_DTD.sY);
    width = RequiredDouble(element, XML_DTD.sWidth);
    height = RequiredDouble(element, XML_DTD.sHeight);
    angle = RequiredDouble(element, XML_DTD.sAngle);
    // Tests for the opposite word to ClockwiseWhenSaid, so an unrecognised text gives 0 here but 1
    // for an arc.
    const bool anticlockwise = getAttributeAsString(element, XML_DTD.sOrientation) == XML_DTD.sAntiClockwise;
    orientation = anticlockwise ? kAnticlockwise : kClockwise;
}

}  // namespace XML_IO
