/*
 * Exercises smart labels on the fixture's sheet: which objects a label watches, the symbol, hosted
 * objects and leaders it owns, and how its attach point follows a change to its first target. The
 * plain tests drive the label directly and check both sides of each link, such as a target's
 * dependents or the sheet's held objects. The parameterized test runs a table of changes through
 * one routine: prepare a target, watch it, set the attach point, apply the change, then compare
 * positions. That order matters, because following is measured from the attach point as it stood
 * before the change.
 */
#include <cmath>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

using EngineSmartLabelTest = EngineFixture;

// Joins the target names with single spaces, counting positions from 1, so a label without targets
// gives an empty string. Comparing this text checks order, number and identity at once.
std::string Targets(IRuzSmartLabel& label) {
    std::string out;
    for (int32_t i = 1; i <= label.TargetCount(); ++i) {
        if (i > 1) out += ' ';
        out += label.Target(i)->name();
    }
    return out;
}

TEST_F(EngineSmartLabelTest, TargetsAreAddedOnceReplacedAndRemovedByPosition) {
    label->AddTarget(pump);
    label->AddTarget(line);
    // The pump is already watched, so this second add changes neither the count nor the order.
    label->AddTarget(pump);
    EXPECT_EQ(Targets(*label), "Pump1 Line1");
    label->SetTarget(1, connector);
    EXPECT_EQ(Targets(*label), "Connector1 Line1");
    // Setting a position to null removes the entry and closes the gap. Counting upwards would stop
    // early: with two targets, removing position 1 leaves a count of 1, and the loop would end at
    // i = 2 with one target still watched.
    for (int32_t i = label->TargetCount(); i >= 1; --i) label->SetTarget(i, nullptr);  // last to first
    EXPECT_EQ(label->TargetCount(), 0);

    EXPECT_EQ(ErrorNumberOf([&] { label->Target(1); }), 9);
    // Replacing needs an existing position: SetTarget on an empty list fails instead of appending.
    EXPECT_EQ(ErrorNumberOf([&] { label->SetTarget(1, pump); }), 9);
    label->AddTarget(nullptr);  // watches nothing, and is no error
    EXPECT_EQ(label->TargetCount(), 0);
}

TEST_F(EngineSmartLabelTest, TheLabelDependsOnWhatItWatchesAndOnNothingItStoppedWatching) {
    const auto dependents = [](const std::shared_ptr<EngineObject>& object) {
        return std::static_pointer_cast<EngineGraphic>(object)->Dependents();
    };
    // The whole list is compared, so a label registered twice or a leftover dependent would fail
    // the test too.
    const std::vector<std::shared_ptr<IRuzObject>> justTheLabel{label};
    label->AddTarget(line);
    EXPECT_EQ(dependents(line), justTheLabel);
    // Replacing a target has to do two things: take the label off the old target's dependents and
    // enter it with the new one.
    label->SetTarget(1, connector);
    EXPECT_TRUE(dependents(line).empty());
    EXPECT_EQ(dependents(connector), justTheLabel);
    label->SetTarget(1, nullptr);
    EXPECT_TRUE(dependents(connector).empty());
    EXPECT_EQ(label->TargetCount(), 0);
}

TEST_F(EngineSmartLabelTest, ADeletedTargetDropsOut) {
    label->AddTarget(body);
    label->AddTarget(line);
    // The label watches the body, not the pump. Deleting the pump takes its member along, and that
    // must drop the body from the targets as well.
    pump->Delete();
    EXPECT_EQ(Targets(*label), "Line1");
}

TEST_F(EngineSmartLabelTest, GlueSettingsAreKeptAsGiven) {
    label->SetFloating(false);
    label->SetGlueKind(2);
    label->SetRotation(0.5);
    label->SetReflected(true);
    label->SetOrigin(3, 4);
    label->SetAttachPoint(3, Variant(), Variant::Null());
    label->SetGlued(true);
    label->SetFrozen(false);
    const auto& glue = label->Glue();
    EXPECT_FALSE(glue.Floating);
    EXPECT_EQ(glue.GlueKind, 2);
    EXPECT_EQ(glue.Rotation, 0.5);
    EXPECT_TRUE(glue.Reflected);
    EXPECT_EQ(glue.Origin, (Point2{3, 4}));
    EXPECT_EQ(glue.AttachKind, 3);
    EXPECT_EQ(glue.AttachFirst.ToDouble(), 0);
    EXPECT_EQ(glue.AttachSecond.ToDouble(), 0);
    EXPECT_TRUE(glue.Glued);
    EXPECT_FALSE(glue.Frozen);
    // With kind 2 the two values come back as the coordinates (1.5, 7) from GetAttachPoint, while
    // the origin stays at (3, 4).
    label->SetAttachPoint(2, 1.5, 7);
    EXPECT_EQ(label->Glue().AttachFirst.ToDouble(), 1.5);

    // What the library reads back: the kind, turn and mirror it copies, and two points kept apart.
    EXPECT_EQ(label->GlueKind(), 2);
    EXPECT_EQ(label->Rotation(), 0.5);
    EXPECT_TRUE(label->Reflected());
    double x = 0, y = 0;
    label->GetOrigin(x, y);
    EXPECT_EQ((Point2{x, y}), (Point2{3, 4}));
    label->GetAttachPoint(0, x, y);
    EXPECT_EQ((Point2{x, y}), (Point2{1.5, 7}));
}

TEST_F(EngineSmartLabelTest, ALabelTakesOverItsSymbolWithEverythingTheSymbolHolds) {
    label->SetSymbol(pump);
    EXPECT_EQ(pump->Parent(), label);
    EXPECT_EQ(label->HeldObjects().Item("Pump1"), pump);
    EXPECT_FALSE(sheet->HeldObjects().Exists("Pump1"));
    EXPECT_EQ(body->Parent(), pump);
    EXPECT_EQ(body->name(), "Body");  // still callable: nothing was detached on the way

    EXPECT_EQ(ErrorNumberOf([&] { label->SetSymbol(nullptr); }), 5);
}

TEST_F(EngineSmartLabelTest, EachSymbolGivenReplacesTheOneBeforeWhileHostedObjectsStay) {
    auto first = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "First"));
    auto second = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Second"));
    auto point = sheet->AddPoint(1, 2);
    label->SetSymbol(first);
    label->AddDrawingObject(point);
    label->SetSymbol(second);
    // The replaced symbol ends up detached. The point stays because it was hosted through
    // AddDrawingObject, not given as the symbol.
    EXPECT_TRUE(first->IsDetached());
    EXPECT_EQ(point->Parent(), label);
    EXPECT_EQ(second->Parent(), label);
    EXPECT_EQ(label->HeldObjects().Count(), 3);  // Text, the point, Second
    // Replacing normally detaches the symbol held before, so giving the current one again must not
    // go down that path, or the label would detach the symbol it is meant to keep.
    label->SetSymbol(second);  // the same one again stays
    EXPECT_FALSE(second->IsDetached());

    EXPECT_EQ(ErrorNumberOf([&] { label->AddDrawingObject(nullptr); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { label->AddDrawingObject(label); }), 5);
}

TEST_F(EngineSmartLabelTest, LeadersKeepTheirOrderAndGoWithTheLabel) {
    const auto leaders = [&] {
        std::string names;
        for (int32_t i = 1; i <= label->LeaderCount(); ++i) names += label->Leader(i)->name() + " ";
        return names;
    };
    std::vector<std::shared_ptr<IRuzLine>> lines;
    // The fixture already has Line1, so these lines are named Line2 to Line4.
    for (double y : {1.0, 2.0, 3.0}) lines.push_back(sheet->AddLine(0, y, 5, y));
    for (const auto& leader : lines) label->AddLeader(leader);
    label->AddLeader(lines[1]);
    EXPECT_EQ(leaders(), "Line2 Line3 Line4 ");
    // Position 2 is Line3. Once it is gone Line4 moves up to position 2, which is why position 3
    // fails below.
    label->RemoveLeader(2);
    EXPECT_EQ(leaders(), "Line2 Line4 ");
    EXPECT_FALSE(sheet->HeldObjects().Exists("Line3"));  // a removed leader is deleted
    EXPECT_EQ(ErrorNumberOf([&] { label->RemoveLeader(3); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { label->AddLeader(nullptr); }), 5);

    // The pump now belongs to the label, so deleting the label must detach it too. Line1 is no
    // leader and has to survive.
    label->SetSymbol(pump);
    label->Delete();
    for (const char* gone : {"Label1", "Line2", "Line4"}) EXPECT_FALSE(sheet->HeldObjects().Exists(gone)) << gone;
    EXPECT_TRUE(pump->IsDetached());
    EXPECT_TRUE(sheet->HeldObjects().Exists("Line1"));
}

// How the label's first target moves or changes, and where its attach point must then lie.
class LabelFollowTest;
// One row of the table. Target prepares and returns the object to watch, Attach is where the label
// is fixed on it, Change then alters the object, and Kept is where the attach point must end up.
// For LineMoved, (4, 0) shifted by (5, 5) gives (9, 5).
struct TargetChange {
    const char* What;
    std::function<std::shared_ptr<IRuzObject>(LabelFollowTest&)> Target;  // made ready, then watched
    Point2 Attach;
    std::function<void(LabelFollowTest&)> Change;
    Point2 Kept;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in messages instead
// of its raw bytes.
void PrintTo(const TargetChange& change, std::ostream* out) { *out << change.What; }

// The using declarations make the fixture's objects public here, since the lambdas in the table
// are not members of this class and could not reach protected ones.
class LabelFollowTest : public EngineFixture, public ::testing::WithParamInterface<TargetChange> {
public:
    using EngineFixture::body;
    using EngineFixture::connector;
    using EngineFixture::line;
    using EngineFixture::pump;

    void Shift(const std::shared_ptr<EngineObject>& object, double dx, double dy) {
        const auto shift = engine->GeometryServices()->CreateTransform();
        shift->SetTranslation(dx, dy);
        RuzAs<IRuzGraphic>(object)->Transform(shift);
    }
    std::shared_ptr<IRuzObject> LineFrom0To10() {
        RuzAs<IRuzLine>(line)->SetEndPoint(10, 0);
        return line;
    }
    // The label watches the line string while the rows change the connector that owns it, so the
    // change has to reach the label through the part.
    std::shared_ptr<IRuzObject> PipeFrom0To10() {
        RuzAs<IRuzConnector>(connector)->SetVertices(2, {0, 0, 10, 0}, {});
        return RuzAs<IRuzConnector>(connector)->LineString();
    }
    // A label may hang on a pipe as a whole rather than on its line string.
    std::shared_ptr<IRuzObject> WholePipeFrom0To10() {
        PipeFrom0To10();
        return connector;
    }
    std::shared_ptr<IRuzObject> BodyFrom0To10() {
        RuzAs<IRuzLine>(body)->SetEndPoint(10, 0);
        return body;
    }
    void NewLineGeometry() {
        const auto geometry = engine->GeometryServices()->CreateLineGeometry2d();
        geometry->SetEndPoints(0, 2, 10, 2);
        RuzAs<IRuzPrimitive>(line)->SetGeometry(geometry);
    }
};

// Reshaped targets keep the attach point at the same share of their length, not at the same
// distance. (4, 0) lies 0.4 along a line from (0, 0) to (10, 0), so with the end at (10, 10) it
// belongs at (4, 4). The quarter turn about the pump's origin takes (4, 0) to (0, 4).
const TargetChange kTargetChanges[] = {
    {"LineMoved", &LabelFollowTest::LineFrom0To10, {4, 0}, [](LabelFollowTest& t) { t.Shift(t.line, 5, 5); }, {9, 5}},
    {"LineEndDragged", &LabelFollowTest::LineFrom0To10, {4, 0},
     [](LabelFollowTest& t) { RuzAs<IRuzLine>(t.line)->SetEndPoint(10, 10); }, {4, 4}},
    {"LineGivenAGeometry", &LabelFollowTest::LineFrom0To10, {4, 0}, &LabelFollowTest::NewLineGeometry, {4, 2}},
    {"PipeMoved", &LabelFollowTest::PipeFrom0To10, {4, 0}, [](LabelFollowTest& t) { t.Shift(t.connector, 5, 5); }, {9, 5}},
    {"PipeRerouted", &LabelFollowTest::PipeFrom0To10, {4, 0},
     [](LabelFollowTest& t) { RuzAs<IRuzConnector>(t.connector)->SetVertices(2, {0, 0, 10, 10}, {}); }, {4, 4}},
    {"WholePipeMoved", &LabelFollowTest::WholePipeFrom0To10, {4, 0}, [](LabelFollowTest& t) { t.Shift(t.connector, 5, 5); },
     {9, 5}},
    {"WholePipeRerouted", &LabelFollowTest::WholePipeFrom0To10, {4, 0},
     [](LabelFollowTest& t) { RuzAs<IRuzConnector>(t.connector)->SetVertices(2, {0, 0, 10, 10}, {}); }, {4, 4}},
    {"WholePipesLineStringReshaped", &LabelFollowTest::WholePipeFrom0To10, {4, 0},
     [](LabelFollowTest& t) { RuzAs<IRuzLineString>(RuzAs<IRuzConnector>(t.connector)->LineString())->SetVertex(2, 10, 10); },
     {4, 4}},
    {"SymbolMemberTurnedWithIt", &LabelFollowTest::BodyFrom0To10, {4, 0},
     [](LabelFollowTest& t) { t.pump->SetAngle(std::acos(-1) / 2); }, {0, 4}},
    {"SymbolMovedAsAWhole", [](LabelFollowTest& t) -> std::shared_ptr<IRuzObject> { return t.pump; }, {1, 1},
     [](LabelFollowTest& t) { t.pump->SetOrigin(5, 5); }, {6, 6}},
};

// The label keeps its attach point where its target's change takes it, and moves as far with its
// members, its origin and its leaders.
TEST_P(LabelFollowTest, TheLabelKeepsItsAttachPointOnItsTargetAndMovesAsFar) {
    const TargetChange& change = GetParam();
    const auto mark = RuzAs<IRuzLine>(label->Add(ruzLine2d, "Mark"));
    mark->SetEndPoint(1, 1);
    const auto leader = sheet->AddLine(20, 20, change.Attach.X, change.Attach.Y);
    label->AddLeader(leader);
    label->SetOrigin(20, 20);
    // The target gets its starting shape before it is watched, so that preparation cannot move the
    // label.
    label->AddTarget(change.Target(*this));
    label->SetAttachPoint(2, change.Attach.X, change.Attach.Y);

    change.Change(*this);

    // The distance the whole label must travel. For LineMoved it is (5, 5), so the origin goes
    // from (20, 20) to (25, 25) and the mark's end from (1, 1) to (6, 6).
    const Point2 moved = change.Kept - change.Attach;
    const auto expectAt = [](Point2 expected, double x, double y, const char* what) {
        // A tolerance is needed because the turned row works with a rounded pi, so its results
        // need not be exact.
        EXPECT_NEAR(x, expected.X, 1e-9) << what;
        EXPECT_NEAR(y, expected.Y, 1e-9) << what;
    };
    double x = 0, y = 0;
    label->GetAttachPoint(0, x, y);
    expectAt(change.Kept, x, y, "the attach point");
    EXPECT_EQ(label->Glue().AttachKind, 2);
    label->GetOrigin(x, y);
    expectAt(Point2{20, 20} + moved, x, y, "the origin");
    mark->GetEndPoint(x, y);
    expectAt(Point2{1, 1} + moved, x, y, "the label's member");
    leader->GetEndPoint(x, y);
    expectAt(change.Kept, x, y, "the leader's end");
}

// The row names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Changes, LabelFollowTest, ::testing::ValuesIn(kTargetChanges),
                         [](const ::testing::TestParamInfo<TargetChange>& info) { return std::string(info.param.What); });

// The attach point belongs to the first target; a label that stopped watching stays; labels hung on
// each other in a ring end their following.
TEST_F(EngineSmartLabelTest, OnlyTheFirstTargetLeadsAndARingOfLabelsEnds) {
    // Both lines are stretched so that (4, 0) lies on each of them. Following the wrong target
    // would then visibly move the attach point.
    RuzAs<IRuzLine>(body)->SetEndPoint(10, 0);
    RuzAs<IRuzLine>(line)->SetEndPoint(10, 0);
    label->AddTarget(line);
    label->AddTarget(body);
    label->SetAttachPoint(2, 4, 0);
    pump->SetOrigin(5, 5);
    double x = 0, y = 0;
    label->GetAttachPoint(0, x, y);
    EXPECT_EQ((Point2{x, y}), (Point2{4, 0})) << "a second target moved the label";
    // This drops the line and makes the body the first target, so the line's next change must
    // leave the label alone.
    label->SetTarget(1, nullptr);
    RuzAs<IRuzLine>(line)->SetEndPoint(10, 10);
    label->GetAttachPoint(0, x, y);
    EXPECT_EQ((Point2{x, y}), (Point2{4, 0})) << "a target no longer watched moved the label";

    const auto other = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, "Label2"));
    // Closes the ring: the label watches a member of the other label, and the other watches the
    // text held by this one.
    label->SetTarget(1, other->Add(ruzPoint2d, "Mark"));
    other->AddTarget(text);
    const auto shift = engine->GeometryServices()->CreateTransform();
    shift->SetTranslation(1, 0);
    label->Transform(shift);  // each follows the other's member: the ring ends
    other->GetAttachPoint(0, x, y);
    // The shift of 1 arrives once. Following that went round the ring again would carry the point
    // further.
    EXPECT_EQ(x, 1);
}

TEST_F(EngineSmartLabelTest, ASheetMakesLabelsThroughItsDependencyObjects) {
    // The class id selects what the collection makes, and Add places the new label directly on the
    // sheet. An id the sheet does not know is refused.
    auto made = sheet->TagDependencyObjects(ruzSmartLabelClassId)->Add();
    EXPECT_EQ(made->Type(), ruzSmartLabel2d);
    EXPECT_EQ(made->Parent(), sheet);
    EXPECT_EQ(RuzAs<IRuzSmartLabel>(made)->Sheet(), sheet);
    EXPECT_EQ(ErrorNumberOf([&] { sheet->TagDependencyObjects("{3D4773E0-0000-0000-0000-000000000000}"); }), 5);
}

}  // namespace
