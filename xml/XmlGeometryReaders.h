#pragma once
// Reading the geometry elements of the XML state format back into plain numbers: one reader per
// element the primitive writers write (`Point2d`, `Line2d`, `Arc2d`, `Circle2d`, `Ellipse2d`,
// `EllipticArc2d`, `LineString2d`, `Rectangle2d`). Building graphics from XML and changing them
// call these, and the attach and leader readers take points with ReadPoint2d. Numbers pass through
// the module's number formatter; orientation is 1 anticlockwise, 0 clockwise.
//
// The readers have no error handling of their own: a missing attribute (94) or a text that is no
// number (13) fails the reader, leaving the outputs read before it, and the caller reports it.

#include <cstdint>

#include <pugixml.hpp>

#include "foundation/automation/Variant.h"

namespace XML_IO {

/// `x`, `y`.
void ReadPoint2d(pugi::xml_node element, double& x, double& y);
/// `x1`, `y1`, `x2`, `y2`.
void ReadLine2d(pugi::xml_node element, double& x1, double& y1, double& x2, double& y2);
/// The start, centre and end points (read as `sx`, `cx`, `ex`, `sy`, `cy`, `ey`); clockwise only for
/// `Orientation` = "clockwise" exactly, so a missing one is anticlockwise.
void ReadArc2d(pugi::xml_node element, double& xs, double& ys, double& xc, double& yc, double& xe, double& ye,
               int32_t& orientation);
/// `cx`, `cy`, `Radius`.
void ReadCircle2d(pugi::xml_node element, double& xc, double& yc, double& radius);
/// The centre, the major semi-axis from it, the minor-to-major ratio and `Orientation`, which is
/// required; clockwise only for "clockwise" exactly.
void ReadEllipse2d(pugi::xml_node element, double& xc, double& yc, double& xm, double& ym, double& ratio,
                   int32_t& orientation);
/// As ReadEllipse2d, then `StartAngle` and `EndAngle`.
void ReadEllipticalArc2d(pugi::xml_node element, double& xc, double& yc, double& xm, double& ym, double& ratio,
                         int32_t& orientation, double& startAngle, double& endAngle);
/// Each child read as a `Point2d`, in order: `count` (0 first) is the number of vertices and the
/// array, from index 1, holds x and y of each in turn, grown as each vertex is read. An element
/// without children leaves the array as it was passed.
void ReadLineString2d(pugi::xml_node element, int32_t& count, VariantArray<double>& coordinates);
/// `x`, `y`, `Width`, `Height`, `Angle`; anticlockwise only for `Orientation` = "anticlockwise"
/// exactly, so a missing one is clockwise.
void ReadRectangle2d(pugi::xml_node element, double& x, double& y, double& width, double& height, double& angle,
                     int32_t& orientation);

}  // namespace XML_IO
