#include <gtest/gtest.h>

#include "foundation/automation/AutomationObject.h"

namespace {

// Interfaces on virtual bases, as the automation model builds them, and classes that implement them
// in different orders, so that the same interface lies at different offsets.
class IFirst : public virtual AutomationObject {
public:
    virtual int First() = 0;
};
class ISecond : public virtual AutomationObject {
public:
    virtual int Second() = 0;
};

class Both : public IFirst, public ISecond {
public:
    int First() override { return 1; }
    int Second() override { return 2; }
};
class BothReversed : public ISecond, public IFirst {
public:
    int First() override { return 10; }
    int Second() override { return 20; }
};
class OnlyFirst : public IFirst {
public:
    int First() override { return 100; }
};

// A remembered cast must land right for every class and stay a failure only for the class that
// failed, however the asks are interleaved.
TEST(InterfaceCastTest, EachClassGetsItsOwnAnswerAgainAndAgain) {
    const ObjectPtr both = std::make_shared<Both>();
    const ObjectPtr reversed = std::make_shared<BothReversed>();
    const ObjectPtr onlyFirst = std::make_shared<OnlyFirst>();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(QueryInterface<ISecond>(onlyFirst), nullptr);
        EXPECT_EQ(QueryInterface<ISecond>(both)->Second(), 2);
        EXPECT_EQ(QueryInterface<ISecond>(reversed)->Second(), 20);
        EXPECT_EQ(QueryInterface<IFirst>(reversed)->First(), 10);
        EXPECT_EQ(QueryInterface<IFirst>(onlyFirst)->First(), 100);
        const auto second = QueryInterface<ISecond>(both);
        EXPECT_EQ(InterfaceCast<IFirst>(second)->First(), 1);  // across, from another interface
    }
    EXPECT_EQ(QueryInterface<IFirst>(ObjectPtr()), nullptr);
}

TEST(InterfaceCastTest, TheResultSharesTheObjectsOwnership) {
    auto object = std::make_shared<Both>();
    const auto first = QueryInterface<IFirst>(ObjectPtr(object));
    const std::weak_ptr<Both> watch = object;
    object.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(first->First(), 1);
}

}  // namespace
