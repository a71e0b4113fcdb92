#include <gtest/gtest.h>

#include "platform/components/AttributeLookup.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

class AttributeLookupTest : public EngineFixture {
protected:
    AttributeLookupTest() {
        set = pump->AttributeSets()->Add("Component");
        set->Add("Id", VariantType::String)->SetValue("P-1");
    }

    std::shared_ptr<IRuzAttributeSet> set;
};

// A component asks the set once, whether the name is there or not.
TEST_F(AttributeLookupTest, FindsAnAttributeOrNothingWithOneCallOnTheSet) {
    const std::pair<const char*, const char*> cases[] = {{"Id", "P-1"}, {"Missing", nullptr}};
    for (const auto& [name, value] : cases) {
        const int64_t before = engine->Calls().Count();
        const auto attribute = FindComponentAttribute(*set, name);
        EXPECT_EQ(engine->Calls().Count() - before, 1) << name;
        if (value)
            EXPECT_EQ(attribute->Value(), Variant(value)) << name;
        else
            EXPECT_EQ(attribute, nullptr) << name;
    }
}

// Only a missing name means "nothing": a failing engine fails the lookup.
TEST_F(AttributeLookupTest, AFailureOtherThanAMissingNamePassesOn) {
    for (const char* name : {"Id", "Missing"}) {
        engine->Calls().FailCall(1);
        EXPECT_EQ(ErrorNumberOf([&] { FindComponentAttribute(*set, name); }), kEngineCallFailed) << name;
    }
}

}  // namespace
