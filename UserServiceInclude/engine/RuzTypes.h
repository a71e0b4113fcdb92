#pragma once
// The kinds of drawing-engine objects, by the value of their `Type` member: the first 32 bits of the
// engine class identifier, read as a signed 32-bit number (values above 7FFFFFFF are negative). The
// library tells engine objects apart by these values alone; they are the engine's, so they must not
// change.

#include <cstdint>

/// The signed 32-bit `Type` value of an engine class whose identifier starts with these 32 bits.
constexpr int32_t RuzTypeCode(uint32_t classBits) { return static_cast<int32_t>(classBits); }

constexpr int32_t ruzApplication = RuzTypeCode(0xAB7A1700u);      ///< the engine application
constexpr int32_t ruzDocument = RuzTypeCode(0x7EFFBE60u);         ///< a drawing document
constexpr int32_t ruzHXDocument = RuzTypeCode(0xE9ADFE32u);       ///< the host's document, treated as a document
constexpr int32_t ruzSheet = RuzTypeCode(0x3D4773E0u);            ///< a sheet of a document
constexpr int32_t ruzSymbol2d = RuzTypeCode(0x719C2A5Eu);         ///< a symbol instance, with members
constexpr int32_t ruzSmartLabel2d = RuzTypeCode(0xD69F42DFu);     ///< a smart label, with members
constexpr int32_t ruzConnector2d = RuzTypeCode(0xD1E93B31u);      ///< a connector
constexpr int32_t ruzTextBox = RuzTypeCode(0x777A6860u);          ///< a text box
constexpr int32_t ruzPoint2d = RuzTypeCode(0x98F8BC10u);
constexpr int32_t ruzLine2d = RuzTypeCode(0x2D4E13C0u);
constexpr int32_t ruzArc2d = RuzTypeCode(0x9D650A00u);
constexpr int32_t ruzCircle2d = RuzTypeCode(0x902AD280u);
constexpr int32_t ruzEllipse2d = RuzTypeCode(0xA3494010u);
constexpr int32_t ruzEllipticalArc2d = RuzTypeCode(0xDE359E40u);
constexpr int32_t ruzLineString2d = RuzTypeCode(0xF875B4A0u);
constexpr int32_t ruzRectangle2d = RuzTypeCode(0x3643B830u);
constexpr int32_t ruzFill2d = RuzTypeCode(0x1EB2FA20u);           ///< a fill, as a smart label holds them

/// The class identifiers the library adds connectors and smart labels by (IRuzSheet's
/// AddObjectByClassId), as the engine spells them, letter case included.
constexpr const char* ruzConnectorClassId = "{D1E93B31-1A68-11d1-A222-080036C1C902}";
constexpr const char* ruzSmartLabelClassId = "{D69F42DF-7717-11D1-9790-08003655F302}";

/// The `Type` of a point's geometry (IRuzGeometry), which has no parameter range to speak of.
constexpr int32_t ruzPointGeometry2d = RuzTypeCode(0xFD476061u);
/// The `Type` values of the engine's curve geometries (lines, arcs, circles, ellipses, line strings,
/// rectangles), whose points the library reads by parameter.
constexpr int32_t ruzCurveGeometryTypes[] = {
    RuzTypeCode(0xB3D96FDBu), RuzTypeCode(0x16E7A9A7u), RuzTypeCode(0xB623A782u), RuzTypeCode(0x949AF011u),
    RuzTypeCode(0x16E7A9A1u), RuzTypeCode(0xF98625AAu), RuzTypeCode(0xC109CCF1u), RuzTypeCode(0x16E7A9A4u)};

/// True for both document kinds, which every caller treats alike.
constexpr bool IsRuzDocumentType(int32_t type) { return type == ruzDocument || type == ruzHXDocument; }

/// True for the drawing objects that have a curve (IRuzPrimitive): points, lines, arcs, circles,
/// ellipses, elliptical arcs, line strings and rectangles.
constexpr bool IsRuzPrimitiveType(int32_t type) {
    return type == ruzPoint2d || type == ruzLine2d || type == ruzArc2d || type == ruzCircle2d || type == ruzEllipse2d ||
           type == ruzEllipticalArc2d || type == ruzLineString2d || type == ruzRectangle2d;
}
