/*
 * Checks the attribute sets that engine objects carry: how sets and attributes are defined, found
 * and removed, how values are converted to an attribute's type, and how long a held set or
 * attribute stays usable. An object gives its collection of sets, a set is added to that by name,
 * and attributes are added to the set with a type before they take a value. Names are matched
 * without regard to case, while positions start at 1 and follow the order of definition. The
 * parameterized test at the end runs one write for each row of a conversion table.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/EngineAttributes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

using EngineAttributeSetTest = EngineFixture;

TEST_F(EngineAttributeSetTest, AttributesAreDefinedEmptyAndFoundByNameOrDefinitionOrder) {
    EXPECT_FALSE(pump->IsAttributeSetPresent("Item"));
    auto set = pump->AttributeSets()->Add("Item");
    EXPECT_TRUE(pump->IsAttributeSetPresent("ITEM"));
    auto first = set->Add("Zeta", VariantType::String);
    set->Add("Alpha", VariantType::Int32);
    // A new attribute reads as Empty until something is written, whatever its type.
    EXPECT_TRUE(first->Value().IsEmpty());
    EXPECT_EQ(first->Name(), "Zeta");
    EXPECT_EQ(first->ValueType(), VariantType::String);

    first->SetValue("pump");
    // Zeta was defined first and so stays at position 1, although Alpha would sort before it.
    EXPECT_EQ(set->Item(1)->Value(), Variant("pump"));
    EXPECT_EQ(set->Item(2)->Name(), "Alpha");
    EXPECT_EQ(set->Item("alpha")->Name(), "Alpha");
    EXPECT_EQ(pump->AttributeSets()->Item("item")->Item("Zeta")->Value(), Variant("pump"));
    EXPECT_EQ(set->Count(), 2);

    pump->AttributeSets()->Add("Second");
    EXPECT_EQ(pump->AttributeSets()->Item(2)->Name(), "Second");  // sets too, in the order added
    EXPECT_EQ(ErrorNumberOf([&] { pump->AttributeSets()->Item(3); }), 9);
}

TEST_F(EngineAttributeSetTest, MissingOrRepeatedNamesFailAndChangeNothing) {
    auto sets = pump->AttributeSets();
    auto set = sets->Add("Item");
    set->Add("Name", VariantType::String)->SetValue("kept");
    // A repeated name fails with 457 even when its case and type differ. The checks after it show
    // that the existing attribute kept both its type and its value.
    EXPECT_EQ(ErrorNumberOf([&] { set->Add("NAME", VariantType::Int32); }), 457);
    EXPECT_EQ(set->Count(), 1);
    EXPECT_EQ(set->Item("Name")->ValueType(), VariantType::String);
    EXPECT_EQ(set->Item("Name")->Value(), Variant("kept"));
    EXPECT_EQ(ErrorNumberOf([&] { set->Add("Thing", VariantType::Object); }), 5);

    EXPECT_EQ(ErrorNumberOf([&] { sets->Add("item"); }), 457);
    // A name that is not there gives 5, whether it is looked up or removed, while a position past
    // the end gives 9.
    EXPECT_EQ(ErrorNumberOf([&] { sets->Item("Missing"); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { sets->Remove("Missing"); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { set->Item("Missing"); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { set->Item(2); }), 9);

    sets->Remove("ITEM");
    EXPECT_FALSE(pump->IsAttributeSetPresent("Item"));
    EXPECT_EQ(sets->Count(), 0);
}

// Removing a set from the start, the middle or the end keeps the others in the order they were
// added, and a set added after it goes last.
TEST_F(EngineAttributeSetTest, RemovingASetKeepsTheOthersInOrder) {
    // The removed name is written in either case, and adding it again takes the new spelling. For
    // the first row, removing "a" from A B C D leaves B C D, and the set added afterwards goes
    // last, giving "B C D a".
    const std::pair<const char*, const char*> cases[] = {{"a", "B C D a"}, {"C", "A B D C"}, {"d", "A B C d"}};
    for (const auto& [removed, order] : cases) {
        // Each row uses a line of its own, so the sets of one row cannot affect the next.
        auto sets = sheet->Add(ruzLine2d)->AttributeSets();
        for (const char* name : {"A", "B", "C", "D"}) sets->Add(name);
        sets->Remove(removed);
        EXPECT_EQ(sets->Count(), 3) << removed;
        EXPECT_EQ(ErrorNumberOf([&] { sets->Item(removed); }), 5) << removed;
        sets->Add(removed);
        std::string names;
        for (int32_t position = 1; position <= sets->Count(); ++position)
            names += (position > 1 ? " " : "") + sets->Item(position)->Name();
        EXPECT_EQ(names, order) << removed;
    }
}

// The library keeps attributes it was handed while it defines more and while sets go away.
TEST_F(EngineAttributeSetTest, AnAttributeHeldStaysValidAsItsSetGrowsAndIsRemoved) {
    auto set = pump->AttributeSets()->Add("Item");
    auto first = set->Add("First", VariantType::String);
    first->SetValue("kept");
    // A hundred more attributes make the set outgrow whatever room it began with, and the
    // attribute held from before must still reach its own value.
    for (int i = 0; i < 100; ++i) set->Add("Extra" + std::to_string(i), VariantType::Int32)->SetValue(i);
    EXPECT_EQ(first->Value(), Variant("kept"));
    EXPECT_EQ(set->Item("extra99")->Value(), Variant(99));

    // Only the set is removed here and the pump lives on, so the held attribute keeps working. It
    // would fail if its object were gone, as a later test shows.
    pump->AttributeSets()->Remove("Item");
    set.reset();
    EXPECT_EQ(first->Name(), "First");
    EXPECT_EQ(first->Value(), Variant("kept"));
}

// Sets defined alike share their names and types, never their values; one that parts from the
// others on the way, or defines a name with another type, keeps what it defined.
TEST_F(EngineAttributeSetTest, SetsDefinedAlikeKeepTheirOwnValuesAndPartWaysCleanly) {
    // Defines three attributes in a fixed order, so that sets built with the same arguments are
    // alike and the last one is where they may differ.
    auto define = [](const std::shared_ptr<IRuzAttributeSet>& set, const std::string& last, VariantType type) {
        set->Add("Id", VariantType::String);
        set->Add("Count", VariantType::Int32);
        set->Add(last, type);
        return set;
    };
    // The first two sets are alike, the third gives Size another type, and the fourth has a
    // different last name.
    auto a = define(pump->AttributeSets()->Add("Item"), "Size", VariantType::Double);
    auto b = define(body->AttributeSets()->Add("Item"), "Size", VariantType::Double);
    auto c = define(sheet->AttributeSets()->Add("Item"), "Size", VariantType::String);
    auto d = define(pump->AttributeSets()->Add("Other"), "Colour", VariantType::String);
    a->Item("Id")->SetValue("a");
    b->Item("id")->SetValue("b");
    c->Item("Size")->SetValue(2.5);
    d->Item("Colour")->SetValue("red");
    // Extends one of the two like sets after both exist: it gets a fourth attribute, and the other
    // must still count 3.
    b->Add("Extra", VariantType::Boolean)->SetValue(true);

    EXPECT_EQ(a->Item("Id")->Value(), Variant("a"));
    EXPECT_EQ(b->Item("Id")->Value(), Variant("b"));
    EXPECT_EQ(a->Count(), 3);
    EXPECT_EQ(b->Item(4)->Name(), "Extra");
    EXPECT_EQ(a->Item("Size")->ValueType(), VariantType::Double);
    // Size is a string in this set, so the number 2.5 was stored as the text "2.5".
    EXPECT_EQ(c->Item("Size")->Value(), Variant("2.5"));
    EXPECT_EQ(d->Item(3)->Name(), "Colour");
    EXPECT_EQ(ErrorNumberOf([&] { d->Item("Size"); }), 5);
}

TEST_F(EngineAttributeSetTest, SetsBelongToTheirOwnObject) {
    pump->AttributeSets()->Add("Item");
    EXPECT_FALSE(body->IsAttributeSetPresent("Item"));
    EXPECT_FALSE(sheet->IsAttributeSetPresent("Item"));
    body->AttributeSets()->Add("Item");  // the same name on another object is another set
    EXPECT_NE(body->AttributeSets()->Item("Item"), pump->AttributeSets()->Item("Item"));
}

// A set or attribute kept from an object goes with it, as the object's own members do: whether the
// object was deleted, the symbol holding it was, or its document was closed. Nothing it kept changes.
TEST_F(EngineAttributeSetTest, TheSetsOfAGoneObjectFailAsTheObjectDoes) {
    // The order of the rows matters, because each object must still be alive when its turn comes.
    // Deleting the pump takes its body along, and closing the document comes last because it ends
    // everything on its sheets.
    const struct {
        const char* way;
        std::shared_ptr<EngineObject> object;
        std::function<void()> go;
    } cases[] = {
        {"deleted", line, [&] { line->Delete(); }},
        {"its holder deleted", body, [&] { pump->Delete(); }},
        {"its document closed", text, [&] { document->Close(false); }},
    };
    for (const auto& cell : cases) {
        SCOPED_TRACE(cell.way);
        // The collection, the set and the attribute are all fetched while the object lives, so the
        // failures below come from using what was already held.
        auto sets = cell.object->AttributeSets();
        auto set = sets->Add("Item");
        auto name = set->Add("Name", VariantType::String);
        name->SetValue("kept");
        cell.go();
        EXPECT_EQ(ErrorNumberOf([&] { name->SetValue("after"); }), kEngineCallFailed);
        EXPECT_EQ(ErrorNumberOf([&] { name->Value(); }), kEngineCallFailed);
        EXPECT_EQ(ErrorNumberOf([&] { set->Item("Name"); }), kEngineCallFailed);
        EXPECT_EQ(ErrorNumberOf([&] { set->Add("Other", VariantType::String); }), kEngineCallFailed);
        EXPECT_EQ(ErrorNumberOf([&] { sets->Add("Other"); }), kEngineCallFailed);
        // Reads the values through the concrete class, since the interface now fails. The old
        // value shows that the refused write changed nothing.
        EXPECT_EQ(std::static_pointer_cast<EngineAttributeSet>(set)->Values(),
                  (std::vector<std::pair<std::string, Variant>>{{"Name", Variant("kept")}}));
    }
}

// One write to an attribute: its type, the value given, and the outcome. An error of 0 means that
// the write succeeds.
struct ConversionCase {
    VariantType type;
    Variant written;
    Variant read;      // what comes back when the write succeeds
    int32_t error;     // or the error the write fails with
};

// The test framework finds this function by the type of its argument, so it must stay in the same
// namespace as the struct. It gives failed rows a readable type number.
void PrintTo(const ConversionCase& c, std::ostream* out) { *out << "type " << static_cast<int32_t>(c.type); }

// The fixture already is a test class, so only the parameter interface is added. A second test
// base would make the class ambiguous.
class AttributeValueTest : public EngineFixture, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(AttributeValueTest, KeepsValuesInTheAttributeType) {
    const ConversionCase& c = GetParam();
    auto attribute = line->AttributeSets()->Add("Values")->Add("Value", c.type);
    ErrorNumberOf([&] { attribute->SetValue(Variant("before")); });  // numeric types refuse it and stay Empty
    const Variant before = attribute->Value();
    // A failed write must leave the earlier value. Writing Null to a string attribute gives 94 and
    // it still reads "before", so the expected value in a failing row is not used.
    EXPECT_EQ(ErrorNumberOf([&] { attribute->SetValue(c.written); }), c.error);
    EXPECT_EQ(attribute->Value(), c.error ? before : c.read);
}

const VariantArray<int32_t> kIntegers{1, {3, 4}};
const VariantArray<double> kDoubles{0, {0.5}};
// The explicit length keeps the zero byte and the "b" after it. Without it the string would end at
// "a".
const std::string kWithNul("a\0b", 3);

// Values that fit are converted: "12" becomes 12, and 2.5 becomes 2 in an Int32. Text that is no
// number, an array of another element type and an object give 13. A number out of range gives 6,
// as 70000 does for Int16, whose largest value is 32767. Empty written to a string stays Empty and
// does not become an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeValueTest,
    ::testing::Values(ConversionCase{VariantType::Int32, Variant::Int16(0), Variant(0), 0},
                      ConversionCase{VariantType::Int32, Variant("12"), Variant(12), 0},
                      ConversionCase{VariantType::Int32, Variant(2.5), Variant(2), 0},
                      ConversionCase{VariantType::Int32, Variant("abc"), Variant(), 13},
                      ConversionCase{VariantType::Int32, Variant(1e12), Variant(), 6},
                      ConversionCase{VariantType::Int16, Variant(70000), Variant(), 6},
                      ConversionCase{VariantType::String, Variant(5), Variant("5"), 0},
                      ConversionCase{VariantType::String, Variant(), Variant(), 0},
                      // texts kept in the value's own room, and just beyond it
                      ConversionCase{VariantType::String, Variant("fourteen chars"), Variant("fourteen chars"), 0},
                      ConversionCase{VariantType::String, Variant("fifteen chars!!"), Variant("fifteen chars!!"), 0},
                      ConversionCase{VariantType::String, Variant(kWithNul), Variant(kWithNul), 0},
                      ConversionCase{VariantType::Int16, Variant(-7), Variant::Int16(-7), 0},
                      ConversionCase{VariantType::Single, Variant(0.5), Variant::Single(0.5f), 0},
                      ConversionCase{VariantType::Date, Variant(2.25), Variant(VariantDate{2.25}), 0},
                      ConversionCase{VariantType::String, Variant::Null(), Variant(), 94},
                      ConversionCase{VariantType::Boolean, Variant("True"), Variant(true), 0},
                      ConversionCase{VariantType::Double, Variant(3), Variant(3.0), 0},
                      ConversionCase{VariantType::Int32Array, Variant(kIntegers), Variant(kIntegers), 0},
                      ConversionCase{VariantType::Int32Array, Variant(kDoubles), Variant(), 13},
                      ConversionCase{VariantType::DoubleArray, Variant(kDoubles), Variant(kDoubles), 0},
                      ConversionCase{VariantType::Double, Variant(std::shared_ptr<AutomationObject>()), Variant(),
                                     13},
                      // values already of the attribute's type, kept as they come
                      ConversionCase{VariantType::Int32, Variant(-7), Variant(-7), 0},
                      ConversionCase{VariantType::Int16, Variant::Int16(300), Variant::Int16(300), 0},
                      ConversionCase{VariantType::Single, Variant::Single(0.25f), Variant::Single(0.25f), 0},
                      ConversionCase{VariantType::Double, Variant(1e300), Variant(1e300), 0},
                      ConversionCase{VariantType::Date, Variant(VariantDate{3.5}), Variant(VariantDate{3.5}), 0},
                      ConversionCase{VariantType::Boolean, Variant(false), Variant(false), 0}));

}  // namespace
