/*
 * Checks how an attach reference, made of an index, a part name, a parameter and a position, is
 * resolved to a primitive of a symbol or connector. Attach hands the reference's fields to
 * GetAttachPrimitive, which returns the primitive and may rewrite parameter, x and y so that they
 * agree with it. The tests therefore look at both the returned object and the changed reference.
 * Other tests call the parameter, range and origin helpers directly, and the error trace shows
 * which lookups count as failures.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/xml/XmlWriterFixture.h"
#include "xml/XmlAttachTargets.h"

namespace {

// A pump placed at (100, 0): its members are Body, a line from (100, 0) to (110, 0), and Tip, a point
// at (112, 0). The connector's path runs from (0, 0) to (10, 0) and on to (10, 5).
class AttachTargetsTest : public XmlWriterTest {
protected:
    AttachTargetsTest() {
        // The three vertices take six numbers, x and y in turn.
        RuzAs<IRuzConnector>(connectorObject)->LineString()->SetVertices(3, VariantArray<double>{0, {0, 0, 10, 0, 10, 5}});
    }

    // An attach reference as the caller hands it over, and what GetAttachPrimitive made of it.
    struct Reference {
        Variant index = {}, name = {}, parameter = {}, x = {}, y = {};  // Empty: not given
        bool positionAllowed = false;
    };

    // The reference is passed as non-const because parameter, x and y are outputs as well as
    // inputs.
    std::shared_ptr<IRuzObject> Attach(const std::shared_ptr<IRuzObject>& target, Reference& reference) {
        return XML_IO::GetAttachPrimitive(target, reference.index, reference.name, reference.parameter, reference.x,
                                          reference.y, reference.positionAllowed);
    }

    std::shared_ptr<IRuzObject> Member(const char* name) { return pumpSymbol->DrawingObjects()->Item(name); }

    // Must stay declared before bodyLine and tipPoint, whose initialisers look up members of this
    // symbol.
    std::shared_ptr<IRuzSymbol> pumpSymbol = PlaceSymbol(R"(C:\Symbols\pump.sym)", 100, 0);
    std::shared_ptr<IRuzObject> connectorObject = connector;
    std::shared_ptr<IRuzObject> bodyLine = Member("Body");
    std::shared_ptr<IRuzObject> tipPoint = Member("Tip");
    const Variant null_ = Variant::Null();
};

TEST_F(AttachTargetsTest, TheIndexIsTriedFirstThenThePartNameThenThePosition) {
    const Variant null = Variant::Null();
    // Index 2 is Tip, so {2, "Body"} shows the index winning. Index 7 is beyond the two members,
    // so the name decides. The point (105, 3) is 3 away from Body and about 7.6 from Tip, so Body
    // is nearest. A connector gives its path even for index 42, and a plain line gives nothing
    // whatever is passed.
    const struct {
        const char* what;
        std::shared_ptr<IRuzObject> target;
        Reference reference;
        std::shared_ptr<IRuzObject> found;
    } cases[] = {
        {"an index wins over a part name", pumpSymbol, {2, "Body"}, tipPoint},
        {"a part name without an index", pumpSymbol, {null, "Body"}, bodyLine},
        {"a part name after an index out of range", pumpSymbol, {7, "Tip"}, tipPoint},
        {"the member nearest the point", pumpSymbol, {null, "", null, 105.0, 3.0, true}, bodyLine},
        {"no position unless allowed", pumpSymbol, {null, null, null, 105.0, 3.0, false}, nullptr},
        {"a connector with any index", connectorObject, {42, "Body"}, RuzAs<IRuzConnector>(connectorObject)->LineString()},
        {"a connector's path at the point", connectorObject, {Variant(), "", null, 10.0, 2.0, true},
         RuzAs<IRuzConnector>(connectorObject)->LineString()},
        {"a line has no members", line, {1, "Body", null, 0.0, 0.0, true}, nullptr},
    };
    // Each case is copied, since Attach writes into the reference and the table is const.
    for (auto test : cases) {
        SCOPED_TRACE(test.what);
        const Reference given = test.reference;
        EXPECT_EQ(Attach(test.target, test.reference), test.found);
        // When nothing is found, the caller's parameter and point must come back as they were
        // given.
        if (!test.found) {
            EXPECT_EQ(test.reference.parameter, given.parameter);
            EXPECT_EQ(test.reference.x, given.x);
            EXPECT_EQ(test.reference.y, given.y);
        }
    }
}

TEST_F(AttachTargetsTest, TheParameterAndPointEndUpOnThePrimitive) {
    const Variant null = Variant::Null();
    // Computed and not written as a number, so the test doesn't depend on how a line's parameter
    // is scaled.
    const double onBodyAt2 = XML_IO::GetParameterFromPoint(bodyLine, 102, 0);
    // A parameter in range outranks the point: (109, 9) is overwritten with (102, 0). Otherwise a
    // complete point is moved to the nearest place on Body, so (103, 4) becomes (103, 0). An x
    // without a y doesn't count as a point and leads to the default.
    const struct {
        const char* what;
        Reference reference;
        double x, y;
        bool parameterKept;
    } cases[] = {
        // The stand-in's reference point of a line is its middle.
        {"no parameter and no point: the default", {1, null, null, null, null}, 105, 0, false},
        {"no parameter, only x: the default", {1, null, null, 102.0, Variant()}, 105, 0, false},
        {"a parameter out of range: from the point", {1, null, 1e6, 103.0, 4.0}, 103, 0, false},
        {"a parameter in range: the point follows it", {1, null, onBodyAt2, 109.0, 9.0}, 102, 0, true},
        {"the nearest point when found by position", {null, null, null, 104.0, -2.0, true}, 104, 0, false},
    };
    for (auto test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_EQ(Attach(pumpSymbol, test.reference), bodyLine);
        EXPECT_NEAR(test.reference.x.ToDouble(), test.x, 1e-9);
        EXPECT_NEAR(test.reference.y.ToDouble(), test.y, 1e-9);
        if (test.parameterKept) {
            // Compared exactly, without a tolerance, because a valid parameter must be passed
            // through and not recalculated.
            EXPECT_EQ(test.reference.parameter, Variant(onBodyAt2));
        }
        // Whichever input decided, the parameter returned must describe the same place as the
        // point returned.
        EXPECT_NEAR(XML_IO::GetParameterFromPoint(bodyLine, test.x, test.y), test.reference.parameter.ToDouble(), 1e-9);
    }
    // Absent values and a parameter out of range are ordinary input and leave no error.
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// A point has a single place, so the position asked about doesn't matter: (50, 50) gives parameter
// 0, and parameter 7 gives (112, 0) and still succeeds.
TEST_F(AttachTargetsTest, APointIsAtParameterZeroAndAtItsOwnCoordinates) {
    Reference reference{2, null_, null_, null_, null_};
    ASSERT_EQ(Attach(pumpSymbol, reference), tipPoint);
    EXPECT_EQ(reference.parameter, Variant(0.0));
    EXPECT_EQ(reference.x, Variant(112.0));
    EXPECT_EQ(reference.y, Variant(0.0));
    EXPECT_EQ(XML_IO::GetParameterFromPoint(tipPoint, 50, 50), 0);
    EXPECT_EQ(XML_IO::GetDefaultParameter(tipPoint), 0);
    double x = 0, y = 0;
    EXPECT_TRUE(XML_IO::GetPositionFromParameter(tipPoint, 7, x, y));
    EXPECT_EQ(x, 112);
    EXPECT_EQ(y, 0);
}

// Null, Empty and a missing primitive all answer false without an error, so callers can ask before
// checking their values.
TEST_F(AttachTargetsTest, AParameterIsInRangeOnlyWhenGivenAndOnTheCurve) {
    EXPECT_TRUE(XML_IO::IsParameterInRange(bodyLine, XML_IO::GetParameterFromPoint(bodyLine, 105, 0)));
    EXPECT_FALSE(XML_IO::IsParameterInRange(bodyLine, 1e6));
    EXPECT_FALSE(XML_IO::IsParameterInRange(bodyLine, Variant::Null()));
    EXPECT_FALSE(XML_IO::IsParameterInRange(bodyLine, Variant()));
    EXPECT_FALSE(XML_IO::IsParameterInRange(nullptr, 0.5));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(AttachTargetsTest, TheOriginComesFromTheOriginService) {
    // Starting at -1 shows that the first call really writes the zero in y.
    double x = -1, y = -1;
    XML_IO::GetOrigin(pumpSymbol, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);
    XML_IO::GetOrigin(connectorObject, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    const auto box = sheet->AddTextBox(3, 4);
    XML_IO::GetOrigin(box, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    // Checked before the sheet is tried, because that call adds an error to the same trace.
    EXPECT_TRUE(platform.Trace().Errors().empty());

    XML_IO::GetOrigin(sheet, x, y);  // a sheet is placed by nothing: reported, values kept
    EXPECT_EQ(x, 3);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"XML_IO::GetOrigin"});
}

// Index 7 leaves an error in the trace even though the name then finds Tip, so a returned
// primitive doesn't mean that the trace is empty.
TEST_F(AttachTargetsTest, AFailingLookupIsReportedAndTheNextWayIsTried) {
    Reference reference{7, "Tip"};
    ASSERT_EQ(Attach(pumpSymbol, reference), tipPoint);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"XML_IO::GetPrimitiveByIndex"});
}

}  // namespace
