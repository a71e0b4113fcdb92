/*
 * Holds one table that ties a type code to its factory and base name, and for primitives to the
 * word and curve builder a symbol definition needs. The public functions are lookups over that
 * table, scanned from the top by FindKind, or by RequireKind where an unknown type must fail.
 * Curve builders index their numbers unchecked, so they are reached through CurveFromNumbers,
 * which tests the count first. A new kind needs a new row and no change to the functions.
 */
#include "platform/engine/EngineDrawingKinds.h"

#include "platform/engine/EngineConics.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineLinearPrimitives.h"
#include "platform/engine/EngineSmartLabel.h"
#include "platform/engine/EngineSymbol.h"
#include "platform/engine/EngineTextBox.h"

namespace {

using Numbers = std::vector<double>;
using Factory = std::shared_ptr<EngineObject> (*)(std::shared_ptr<EngineCalls>, std::weak_ptr<EngineApplication>, int32_t);

template <class Kind>
std::shared_ptr<EngineObject> Make(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application,
                                   int32_t type) {
    return std::make_shared<Kind>(std::move(calls), std::move(application), type);
}

// Has the signature of Make so that it fits the Factory column, but goes through
// EngineConnector::Create instead of constructing the object directly.
std::shared_ptr<EngineObject> MakeConnector(std::shared_ptr<EngineCalls> calls,
                                            std::weak_ptr<EngineApplication> application, int32_t type) {
    return EngineConnector::Create(std::move(calls), std::move(application), type);
}

// Needs i + 1 to be below n.size(); the count check in CurveFromNumbers guarantees it for the
// table's builders.
Point2 At(const Numbers& n, size_t i) { return {n[i], n[i + 1]}; }
// Any nonzero number counts as 1, so both 1 and -1 give 1.
int32_t Orientation(double value) { return value != 0 ? 1 : 0; }

// Takes the numbers in pairs: 0, 0, 5, 0, 5, 5 gives three vertices. An empty list gives a line
// with no vertices.
Curve2d PolylineFrom(const Numbers& n) {
    PolylineCurve line;
    for (size_t i = 0; i + 1 < n.size(); i += 2) line.Vertices.push_back(At(n, i));
    return line;
}

struct DrawingKind {
    int32_t Type;
    const char* BaseName;
    Factory Make;
    const char* Word;                  // how a symbol definition names the kind; null for no primitive
    int Count;                         // numbers the curve takes; -1 for any even count
    Curve2d (*Curve)(const Numbers&);  // the curve from those numbers
};

// Rows are filled by position, so their values must follow the field order of DrawingKind. Type
// codes must stay distinct, because the first match wins.
const DrawingKind kDrawingKinds[] = {
    {ruzSymbol2d, "Symbol", Make<EngineSymbol>, nullptr, 0, nullptr},
    {ruzSmartLabel2d, "SmartLabel", Make<EngineSmartLabel>, nullptr, 0, nullptr},
    {ruzConnector2d, "Connector", MakeConnector, nullptr, 0, nullptr},
    {ruzTextBox, "TextBox", Make<EngineTextBox>, nullptr, 0, nullptr},
    {ruzFill2d, "Fill", Make<EngineGraphic>, nullptr, 0, nullptr},
    {ruzPoint2d, "Point", Make<EnginePoint>, "point", 2, [](const Numbers& n) -> Curve2d { return PointCurve{At(n, 0)}; }},
    {ruzLine2d, "Line", Make<EngineLine>, "line", 4,
     [](const Numbers& n) -> Curve2d { return LineCurve{At(n, 0), At(n, 2)}; }},
    {ruzArc2d, "Arc", Make<EngineArc>, "arc", 6,
     [](const Numbers& n) -> Curve2d { return ConicCurve::ArcThrough(At(n, 0), At(n, 2), At(n, 4)); }},
    {ruzCircle2d, "Circle", Make<EngineCircle>, "circle", 3,
     [](const Numbers& n) -> Curve2d { return ConicCurve::Circle(At(n, 0), n[2]); }},
    {ruzEllipse2d, "Ellipse", Make<EngineEllipse>, "ellipse", 6,
     [](const Numbers& n) -> Curve2d { return ConicCurve::Ellipse(At(n, 0), At(n, 2), n[4], Orientation(n[5])); }},
    {ruzEllipticalArc2d, "EllipticalArc", Make<EngineEllipticalArc>, "ellipticalarc", 8,
     [](const Numbers& n) -> Curve2d {
         // The highest index used is 7, which is why the row's count is 8; the two must change
         // together.
         return ConicCurve::EllipticalArc(At(n, 0), At(n, 2), n[4], Orientation(n[5]), n[6], n[7]);
     }},
    {ruzLineString2d, "LineString", Make<EngineLineString>, "linestring", -1, PolylineFrom},
    {ruzRectangle2d, "Rectangle", Make<EngineRectangle>, "rectangle", 6,
     [](const Numbers& n) -> Curve2d { return RectangleCurve{At(n, 0), n[2], n[3], n[4], Orientation(n[5])}; }},
};

const DrawingKind* FindKind(int32_t type) {
    for (const auto& kind : kDrawingKinds)
        if (kind.Type == type) return &kind;
    return nullptr;
}

// The reference points into the static table, so callers may hold it for as long as they like.
const DrawingKind& RequireKind(int32_t type) {
    const DrawingKind* kind = FindKind(type);
    if (!kind) ThrowEngineArgumentError();
    return *kind;
}

}  // namespace

bool IsDrawingObjectType(int32_t type) { return FindKind(type) != nullptr; }

const char* DrawingObjectBaseName(int32_t type) { return RequireKind(type).BaseName; }

std::shared_ptr<EngineObject> MakeDrawingObject(int32_t type, std::shared_ptr<EngineCalls> calls,
                                                std::weak_ptr<EngineApplication> application) {
    return RequireKind(type).Make(std::move(calls), std::move(application), type);
}

// The match is exact and case-sensitive: "line" is found, "Line" gives 0. Rows with a null word
// are passed over before the comparison, which must not be given a null pointer.
int32_t PrimitiveTypeOfWord(const std::string& word) {
    for (const auto& kind : kDrawingKinds)
        if (kind.Word && word == kind.Word) return kind.Type;
    return 0;
}

Curve2d CurveFromNumbers(int32_t type, const std::vector<double>& numbers) {
    const DrawingKind& kind = RequireKind(type);
    // A line takes exactly 4 numbers, while a line string accepts 6 and refuses 5. A kind without
    // a curve has count 0, so an empty list would fit it; the separate test for a null Curve is
    // what refuses it.
    const bool fits = kind.Count < 0 ? numbers.size() % 2 == 0 : numbers.size() == static_cast<size_t>(kind.Count);
    if (!kind.Curve || !fits) ThrowEngineArgumentError("The numbers do not make a " + std::string(kind.BaseName));
    return kind.Curve(numbers);
}
