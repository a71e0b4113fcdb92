/*
 * Draws shapes of the various kinds on a sheet and checks what their getters return afterwards.
 * Shapes are turned into short texts such as "(1,2)(3,4)", so that kinds with quite different
 * getters can share one table and one comparison. Tables pair a call that adds or changes
 * something with one that reads it back and the expected text. The arc tests deal with the way
 * centre, ends, orientation and sweep depend on one another, where the order of the setters
 * matters. Further tests cover members that a kind lacks, geometry passed between objects, and a
 * connector's own line string.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

using EngineGraphicsTest = EngineFixture;

// Writes a point as "(x,y)" with nine decimals kept. Adding 0.0 turns a negative zero into a plain
// one, so a coordinate rounded from -1e-17 is not written with a minus sign.
std::string Pair(double x, double y) {
    // Rounded, so that a point computed through angles compares with the one given.
    const auto round = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
    std::string out = "(";
    out += FormatDouble(round(x));
    out += ',';
    out += FormatDouble(round(y));
    return out + ")";
}

// Turns a getter that fills two doubles by reference into the text of the point it gives.
template <class Getter>
std::string Point(Getter get) {
    double x = 0, y = 0;
    get(x, y);
    return Pair(x, y);
}

// One row of the table: how to draw a kind, and how to read the result back through that kind's
// own interface.
struct AddCase {
    const char* kind;
    int32_t type;
    std::function<std::shared_ptr<IRuzObject>(IRuzSheet&)> add;
    std::function<std::string(const std::shared_ptr<IRuzObject>&)> read;  // the shape as the writers read it
    const char* expected;
};

TEST_F(EngineGraphicsTest, EachKindAddedToASheetHasItsTypeAndTheShapeItWasGiven) {
    auto services = engine->GeometryServices();
    // The readers receive a plain IRuzObject and convert it with RuzAs, so a row also shows that
    // the object answers to its kind's interface.
    const AddCase cases[] = {
        {"point", ruzPoint2d, [](IRuzSheet& s) { return s.AddPoint(1, 2); },
         [](const auto& o) { auto p = RuzAs<IRuzPoint>(o); return Pair(p->X(), p->Y()); }, "(1,2)"},
        {"line", ruzLine2d, [](IRuzSheet& s) { return s.AddLine(1, 2, 3, 4); },
         [](const auto& o) {
             auto l = RuzAs<IRuzLine>(o);
             return Point([&](double& x, double& y) { l->GetStartPoint(x, y); }) +
                    Point([&](double& x, double& y) { l->GetEndPoint(x, y); });
         },
         "(1,2)(3,4)"},
        {"arc", ruzArc2d, [](IRuzSheet& s) { return s.AddArcByCenterStartEnd(0, 0, 2, 0, 0, 2); },
         [](const auto& o) {
             // The orientation is not passed when this arc is added: an arc made from centre,
             // start and end runs anticlockwise, which reads as 1.
             auto a = RuzAs<IRuzArc>(o);
             return Point([&](double& x, double& y) { a->GetCenterPoint(x, y); }) +
                    Point([&](double& x, double& y) { a->GetStartPoint(x, y); }) +
                    Point([&](double& x, double& y) { a->GetEndPoint(x, y); }) + " r=" + FormatDouble(a->Radius()) +
                    " o=" + std::to_string(a->Orientation());
         },
         "(0,0)(2,0)(0,2) r=2 o=1"},
        {"circle", ruzCircle2d, [](IRuzSheet& s) { return s.AddCircle(5, 6, 1.5); },
         [](const auto& o) {
             auto c = RuzAs<IRuzCircle>(o);
             return Point([&](double& x, double& y) { c->GetCenterPoint(x, y); }) + " r=" + FormatDouble(c->Radius());
         },
         "(5,6) r=1.5"},
        {"ellipse", ruzEllipse2d, [](IRuzSheet& s) { return s.AddEllipse(1, 1, 0, 4, 0.25, 0); },
         [](const auto& o) {
             auto e = RuzAs<IRuzEllipse>(o);
             return Point([&](double& x, double& y) { e->GetCenterPoint(x, y); }) +
                    Point([&](double& x, double& y) { e->GetMajorAxis(x, y); }) + " ratio=" +
                    FormatDouble(e->MinorMajorRatio()) + " o=" + std::to_string(e->Orientation());
         },
         "(1,1)(0,4) ratio=0.25 o=0"},
        {"elliptical arc", ruzEllipticalArc2d, [](IRuzSheet& s) { return s.AddEllipticalArc(1, 1, 3, 0, 0.5, 1, 0.5, 2); },
         [](const auto& o) {
             // The arc is added with a start and an end angle but read back as start and sweep, so
             // the end is put together again: 0.5 + 1.5 = 2.
             auto e = RuzAs<IRuzEllipticalArc>(o);
             return Point([&](double& x, double& y) { e->GetCenterPoint(x, y); }) +
                    Point([&](double& x, double& y) { e->GetMajorAxis(x, y); }) + " ratio=" +
                    FormatDouble(e->MinorRadius() / e->MajorRadius()) + " o=" + std::to_string(e->Orientation()) +
                    " from " + FormatDouble(e->StartAngle()) + " to " + FormatDouble(e->StartAngle() + e->SweepAngle());
         },
         "(1,1)(3,0) ratio=0.5 o=1 from 0.5 to 2"},
        {"line string", ruzLineString2d,
         [](IRuzSheet& s) { return s.AddLineString(6, VariantArray<double>{1, {1, 2, 3, 4, 5, 6, 99}}); },
         [](const auto& o) {
             auto l = RuzAs<IRuzLineString>(o);
             std::string out;
             // The count passed to AddLineString is in coordinates, not vertices: 6 of the 7
             // numbers make three vertices and the 99 is left out. Vertices are read from 1.
             for (int32_t i = 1; i <= l->VertexCount(); ++i)
                 out += Point([&](double& x, double& y) { l->GetVertex(i, x, y); });
             return out;
         },
         "(1,2)(3,4)(5,6)"},
        {"rectangle", ruzRectangle2d,
         [&](IRuzSheet& s) {
             // The sheet takes a rectangle only as a ready geometry, so it is shaped first:
             // anchor, width, height, angle, orientation.
             auto shape = services->CreateRectangleGeometry2d();
             shape->SetRectangle(1, 2, 4, 3, 0.5, 0);
             return s.AddRectangle(shape);
         },
         [](const auto& o) {
             auto r = RuzAs<IRuzRectangle>(o);
             return Point([&](double& x, double& y) { r->GetAnchorPoint(x, y); }) + " " + FormatDouble(r->Width()) +
                    "x" + FormatDouble(r->Height()) + " a=" + FormatDouble(r->Angle()) +
                    " o=" + std::to_string(r->Orientation());
         },
         "(1,2) 4x3 a=0.5 o=0"},
        {"text box", ruzTextBox, [](IRuzSheet& s) { return s.AddTextBox(7, 8); },
         [](const auto& o) {
             // z starts at 1 so that the expected 0 proves the call wrote it.
             double x = 0, y = 0, z = 1;
             RuzAs<IRuzTextBox>(o)->GetOrigin(x, y, z);
             return Pair(x, y) + " z=" + FormatDouble(z);
         },
         "(7,8) z=0"},
    };
    // The objects are drawn on the same sheet one after another; the kind printed with a failure
    // tells which row it was.
    for (const auto& c : cases) {
        auto object = c.add(*sheet);
        EXPECT_EQ(object->Type(), c.type) << c.kind;
        EXPECT_EQ(object->Parent().get(), static_cast<IRuzObject*>(sheet.get())) << c.kind;
        EXPECT_EQ(c.read(object), c.expected) << c.kind;
    }
}

TEST_F(EngineGraphicsTest, AClockwiseArcIsMadeByExchangingItsEnds) {
    // What a reader does with a clockwise arc from (0, 2) to (2, 0) round (0, 0): the engine's arc
    // then runs anticlockwise from the written end to the written start, the short way round.
    auto arc = sheet->AddArcByCenterStartEnd(0, 0, 2, 0, 0, 2);
    // A quarter turn. Had the ends not been exchanged, the sweep would be three quarters.
    EXPECT_NEAR(arc->SweepAngle(), std::numbers::pi / 2, 1e-12);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    // The quarter from (2, 0) to (0, 2) stays within 0 to 2 both ways; the long way round would
    // reach -2.
    arc->Range(xmin, ymin, xmax, ymax);
    EXPECT_EQ(Pair(xmin, ymin) + Pair(xmax, ymax), "(0,0)(2,2)");
}

// Setters are applied one at a time, so the arc passes through states that are neither the old nor
// the new one. An end set early has to survive the setting of the other.
TEST_F(EngineGraphicsTest, ChangingAnArcEndByEndKeepsTheOtherEnd) {
    // The order a modify applies an arc in: centre, orientation, radius, start, end.
    auto arc = sheet->AddArcByCenterStartEnd(0, 0, 1, 0, 0, 1);
    arc->SetCenterPoint(10, 10);
    arc->SetOrientation(0);
    arc->SetRadius(5);
    // Both new ends lie on the circle of radius 5 round (10, 10): the start to its right, the end
    // straight below. The centre has to be in place by now, since an end is taken as a direction
    // from it.
    arc->SetStartPoint(15, 10);
    arc->SetEndPoint(10, 5);
    EXPECT_EQ(Point([&](double& x, double& y) { arc->GetStartPoint(x, y); }), "(15,10)");
    EXPECT_EQ(Point([&](double& x, double& y) { arc->GetEndPoint(x, y); }), "(10,5)");
    EXPECT_EQ(arc->Orientation(), 0);
    // The sweep is a positive amount in either orientation; the orientation alone tells which way
    // it runs.
    EXPECT_NEAR(arc->SweepAngle(), std::numbers::pi / 2, 1e-12);  // clockwise, the short way

    arc->SetOrientation(1);  // the same ends, the long way round
    EXPECT_EQ(Point([&](double& x, double& y) { arc->GetStartPoint(x, y); }), "(15,10)");
    EXPECT_EQ(Point([&](double& x, double& y) { arc->GetEndPoint(x, y); }), "(10,5)");
    // Anticlockwise from the right to the bottom passes the top and the left: three quarter turns.
    EXPECT_NEAR(arc->SweepAngle(), 3 * std::numbers::pi / 2, 1e-12);

    // The point (20, 10) is in the same direction from the centre as (15, 10), so the start stays
    // where it was and the radius does not grow to 10.
    arc->SetStartPoint(20, 10);  // off the circle: only its direction counts
    EXPECT_EQ(Point([&](double& x, double& y) { arc->GetStartPoint(x, y); }), "(15,10)");
}

// Setting a geometry replaces the arc's whole shape, including the orientation it was drawn with.
TEST_F(EngineGraphicsTest, AnEllipticalArcSetFromAngleToAngleSweepsBetweenThem) {
    auto services = engine->GeometryServices();
    auto arc = sheet->AddEllipticalArc(0, 0, 2, 0, 0.5, 1, 0, 1);
    auto shape = services->CreateEllipticalArcGeometry2d();
    // Centre (1, 1), major axis (0, 4), ratio 0.25, clockwise, from angle 1 to angle 3. The sweep
    // is 3 - 1 = 2 and the minor radius 4 * 0.25 = 1.
    shape->SetEllipticalArc(1, 1, 0, 4, 0.25, 0, 1, 3);
    arc->SetGeometry(shape);

    EXPECT_EQ(arc->StartAngle(), 1);
    EXPECT_EQ(arc->SweepAngle(), 2);
    EXPECT_EQ(arc->MajorRadius(), 4);
    EXPECT_EQ(arc->MinorRadius(), 1);
    EXPECT_EQ(arc->MinorMajorRatio(), 0.25);
    // The ends lie where the angles say: major axis (0, 4), minor (1, 0) a quarter turn clockwise.
    EXPECT_EQ(Point([&](double& x, double& y) { arc->GetStartPoint(x, y); }),
              Pair(1 + std::sin(1.0), 1 + 4 * std::cos(1.0)));
    EXPECT_EQ(Point([&](double& x, double& y) { arc->GetEndPoint(x, y); }),
              Pair(1 + std::sin(3.0), 1 + 4 * std::cos(3.0)));

    shape->SetEllipticalArc(0, 0, 1, 0, 1, 1, 3, 1);  // an end before its start goes round once
    arc->SetGeometry(shape);
    // From 3 to 1 is -2, and one full turn is added to make it positive: 2 pi - 2, about 4.28.
    EXPECT_NEAR(arc->SweepAngle(), 2 * std::numbers::pi - 2, 1e-12);
}

// One row: a member's name for the failure message, a call that sets it, and a call that reads it
// back as text.
struct RoundTrip {
    const char* member;
    std::function<void()> set;
    std::function<std::string()> get;
    const char* expected;
};

// The rows share the objects made here and run in order, so a row sees what the earlier ones left
// behind. It therefore reads back only what it has just set.
TEST_F(EngineGraphicsTest, EverySetterIsReadBackByItsGetter) {
    auto point = sheet->AddPoint(0, 0);
    auto line = sheet->AddLine(0, 0, 1, 1);
    auto arc = sheet->AddArcByCenterStartEnd(0, 0, 1, 0, 0, 1);
    auto circle = sheet->AddCircle(0, 0, 1);
    auto ellipse = sheet->AddEllipse(0, 0, 2, 0, 0.5, 1);
    auto elliptical = sheet->AddEllipticalArc(0, 0, 2, 0, 0.5, 1, 0, 1);
    // Here 4 counts coordinates and makes two vertices. SetVertices below counts vertices instead:
    // its 1 goes with two coordinates. That row must follow the one setting vertex 2, which is
    // gone afterwards.
    auto path = sheet->AddLineString(4, VariantArray<double>{0, {0, 0, 1, 1}});
    // Starts from an unshaped rectangle geometry; the rows then set its parts one by one.
    auto rectangle = sheet->AddRectangle(engine->GeometryServices()->CreateRectangleGeometry2d());
    const auto xy = [](auto get) { return Point(get); };
    const RoundTrip cases[] = {
        {"Point.X/Y", [&] { point->SetX(-1.5); point->SetY(2.5); }, [&] { return Pair(point->X(), point->Y()); }, "(-1.5,2.5)"},
        {"Line.Start", [&] { line->SetStartPoint(7, 8); }, [&] { return xy([&](double& x, double& y) { line->GetStartPoint(x, y); }); }, "(7,8)"},
        {"Line.End", [&] { line->SetEndPoint(9, 10); }, [&] { return xy([&](double& x, double& y) { line->GetEndPoint(x, y); }); }, "(9,10)"},
        {"Arc.Center", [&] { arc->SetCenterPoint(3, 4); }, [&] { return xy([&](double& x, double& y) { arc->GetCenterPoint(x, y); }); }, "(3,4)"},
        {"Arc.Radius", [&] { arc->SetRadius(2.5); }, [&] { return FormatDouble(arc->Radius()); }, "2.5"},
        {"Arc.StartAngle", [&] { arc->SetStartAngle(0.25); }, [&] { return FormatDouble(arc->StartAngle()); }, "0.25"},
        {"Arc.SweepAngle", [&] { arc->SetSweepAngle(1.25); }, [&] { return FormatDouble(arc->SweepAngle()); }, "1.25"},
        {"Circle.Center", [&] { circle->SetCenterPoint(-3, 4); }, [&] { return xy([&](double& x, double& y) { circle->GetCenterPoint(x, y); }); }, "(-3,4)"},
        {"Circle.Radius", [&] { circle->SetRadius(0.5); }, [&] { return FormatDouble(circle->Radius()); }, "0.5"},
        {"Ellipse.MajorAxis", [&] { ellipse->SetMajorAxis(0, -6); }, [&] { return xy([&](double& x, double& y) { ellipse->GetMajorAxis(x, y); }); }, "(0,-6)"},
        {"Ellipse.Ratio", [&] { ellipse->SetMinorMajorRatio(0.75); }, [&] { return FormatDouble(ellipse->MinorMajorRatio()); }, "0.75"},
        {"Ellipse.Orientation", [&] { ellipse->SetOrientation(0); }, [&] { return std::to_string(ellipse->Orientation()); }, "0"},
        {"EllipticalArc.Orientation", [&] { elliptical->SetOrientation(0); }, [&] { return std::to_string(elliptical->Orientation()); }, "0"},
        {"LineString.Vertex", [&] { path->SetVertex(2, 5, 6); }, [&] { return xy([&](double& x, double& y) { path->GetVertex(2, x, y); }); }, "(5,6)"},
        {"LineString.Vertices", [&] { path->SetVertices(1, VariantArray<double>{1, {8, 9}}); },
         [&] { return std::to_string(path->VertexCount()) + xy([&](double& x, double& y) { path->GetVertex(1, x, y); }); }, "1(8,9)"},
        {"Rectangle.Anchor", [&] { rectangle->SetAnchorPoint(1, 1); }, [&] { return xy([&](double& x, double& y) { rectangle->GetAnchorPoint(x, y); }); }, "(1,1)"},
        {"Rectangle.Size", [&] { rectangle->SetWidth(4); rectangle->SetHeight(2); }, [&] { return FormatDouble(rectangle->Width()) + "x" + FormatDouble(rectangle->Height()); }, "4x2"},
        {"Rectangle.Angle", [&] { rectangle->SetAngle(-0.5); }, [&] { return FormatDouble(rectangle->Angle()); }, "-0.5"},
        {"Rectangle.Orientation", [&] { rectangle->SetOrientation(0); }, [&] { return std::to_string(rectangle->Orientation()); }, "0"},
    };
    for (const auto& c : cases) {
        // Setting happens inside the loop and not while the table is built, because the table
        // holds only the calls.
        c.set();
        EXPECT_EQ(c.get(), c.expected) << c.member;
    }
}

// The shape interfaces share members that not every kind supports, so such a call compiles and
// fails only when it is made, with 438. Asking for an interface that the object lacks, like a
// circle as a line, gives the same number.
TEST_F(EngineGraphicsTest, AShapeAKindDoesNotHaveFailsLikeAMissingMember) {
    auto circle = sheet->AddCircle(0, 0, 1);
    auto ellipse = sheet->AddEllipse(0, 0, 2, 0, 0.5, 1);
    auto arc = sheet->AddArcByCenterStartEnd(0, 0, 1, 0, 0, 1);
    auto box = sheet->AddTextBox(0, 0);
    const std::pair<const char*, std::function<void()>> missing[] = {
        {"circle sweep", [&] { circle->SetSweepAngle(1); }},
        {"circle end", [&] { circle->SetEndPoint(0, 1); }},
        {"circle axis", [&] { circle->SetMajorAxis(2, 0); }},
        {"ellipse radius", [&] { ellipse->Radius(); }},
        {"ellipse start", [&] { ellipse->SetStartAngle(1); }},
        {"arc ratio", [&] { arc->SetMinorMajorRatio(0.5); }},
        {"circle as line", [&] { RuzAs<IRuzLine>(std::shared_ptr<IRuzObject>(circle)); }},
        {"text box style", [&] { box->LinearStyle(); }},
        {"text box geometry", [&] { RuzAs<IRuzPrimitive>(std::shared_ptr<IRuzObject>(box)); }},
    };
    for (const auto& [what, call] : missing) EXPECT_EQ(ErrorNumberOf(call), 438) << what;

    // From here the member exists but the value does not fit: a sweep of nothing, an odd number of
    // coordinates, more coordinates than the array holds, and geometry of another kind.
    EXPECT_EQ(ErrorNumberOf([&] { arc->SetSweepAngle(0); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { sheet->AddLineString(3, VariantArray<double>{0, {1, 2, 3}}); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { sheet->AddLineString(4, VariantArray<double>{0, {1, 2}}); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { circle->SetGeometry(ellipse->GetGeometry()); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { sheet->AddRectangle(circle->GetGeometry()); }), 5);
    double x = 0, y = 0;
    // A line string without vertices can be drawn; it is reading vertex 1 of it that fails, with
    // 9.
    EXPECT_EQ(ErrorNumberOf([&] { sheet->AddLineString(0, {})->GetVertex(1, x, y); }), 9);
}

// The geometry is taken while the radius is 2, so the second circle gets 2 and the centre (3, 4),
// not the 10 set later.
TEST_F(EngineGraphicsTest, AGeometryCopiedFromOneObjectShapesAnotherOfItsKind) {
    auto first = sheet->AddCircle(3, 4, 2);
    auto second = sheet->AddCircle(0, 0, 1);
    auto shape = first->GetGeometry();
    first->SetRadius(10);  // a copy: later changes to the object stay out of it
    second->SetGeometry(shape);
    EXPECT_EQ(second->Radius(), 2);
    EXPECT_EQ(Point([&](double& x, double& y) { second->GetCenterPoint(x, y); }), "(3,4)");
}

// The line string names the connector as its parent, yet it is not among the connector's held
// objects. Code that walks the held objects will not meet it.
TEST_F(EngineGraphicsTest, AConnectorsLineStringIsItsPartAndGoesWithIt) {
    auto path = RuzAs<IRuzConnector>(std::shared_ptr<IRuzObject>(connector))->LineString();
    EXPECT_EQ(path->Type(), ruzLineString2d);
    EXPECT_EQ(path->Parent().get(), static_cast<IRuzObject*>(connector.get()));
    EXPECT_EQ(connector->HeldObjects().Count(), 0);
    // The path is shaped through the part, and the range is then read from the connector, which
    // has to follow its path.
    path->SetVertices(2, VariantArray<double>{1, {0, 0, 4, 3}});
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    RuzAs<IRuzGraphic>(std::shared_ptr<IRuzObject>(connector))->Range(xmin, ymin, xmax, ymax);
    EXPECT_EQ(Pair(xmin, ymin) + Pair(xmax, ymax), "(0,0)(4,3)");

    connector->Delete();
    // The pointer kept here still holds the object, but calls on it fail once its connector has
    // been deleted.
    EXPECT_EQ(ErrorNumberOf([&] { path->VertexCount(); }), kEngineCallFailed);
}

}  // namespace
