#include <gtest/gtest.h>

#include "core/HXAnnotationAssembly.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WatchedApplication.h"

namespace {

// A symbol Def hosted in Label1, whose targets the tests choose; Pump1 and Connector1 are tagged
// as items with proxies.
class HXAnnotationAssemblyTest : public EngineFixture {
protected:
    HXAnnotationAssemblyTest() {
        watch->itemProxyTypes = {ProxyTypes::EquipmentItem, ProxyTypes::Connector};
        engine->SetDbserver(application);
        TestItemProxy::Tag(pump, ProxyTypes::EquipmentItem);
        TestItemProxy::Tag(connector, ProxyTypes::Connector);
    }

    std::shared_ptr<ApplicationWatch> watch = std::make_shared<ApplicationWatch>();
    std::shared_ptr<CHXDwgApp> application = MakeWatchedApplication(watch);
    std::shared_ptr<EngineObject> definition = label->Add(ruzSymbol2d, "Def");
};

TEST_F(HXAnnotationAssemblyTest, ParentNamesTheOwningItemAndThePrimitiveTheLabelIsGluedTo) {
    const struct {
        std::shared_ptr<IRuzObject> target;
        const char* owner;
        int32_t index;
        const char* partName;
        size_t errors;
    } cases[] = {
        {pump, "Pump1", -1, "", 0},
        {nozzle, "Pump1", 2, "Nozzle", 0},
        // A connector holds its line string as a part, not among drawing objects: no position.
        {RuzAs<IRuzConnector>(connector)->LineString(), "Connector1", -1, "LineString", 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.owner + std::string(" ") + test.partName);
        platform.Trace().Clear();
        if (label->TargetCount() == 0)
            label->AddTarget(test.target);
        else
            label->SetTarget(1, test.target);
        HXAnnotationAssembly assembly;
        assembly.Initialise(definition);
        int32_t index = 7;
        std::string partName = "old";
        const auto owner = assembly.Parent(index, partName);
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->RUZobject()->name(), test.owner);
        EXPECT_EQ(index, test.index);
        EXPECT_EQ(partName, test.partName);
        EXPECT_EQ(platform.Trace().Errors().size(), test.errors);
    }
}

TEST_F(HXAnnotationAssemblyTest, ParentIsNothingWithoutLabelTargetOrOwner) {
    const auto ask = [](const std::shared_ptr<IRuzObject>& start) {
        HXAnnotationAssembly assembly;
        assembly.Initialise(start);
        int32_t index = 7;
        std::string partName = "old";
        const bool found = assembly.Parent(index, partName) != nullptr;
        return found || index != -1 || !partName.empty();
    };
    EXPECT_FALSE(ask(definition));  // the label has no target yet
    label->AddTarget(line);
    EXPECT_FALSE(ask(definition));  // a line on the sheet belongs to no item
    EXPECT_FALSE(ask(line));        // not held by a label
    EXPECT_FALSE(ask(nullptr));
    EXPECT_TRUE(platform.Trace().Errors().empty());

    engine->Calls().FailCall(1);
    EXPECT_FALSE(ask(definition));
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "HXAnnotationAssembly::Initialize");
}

}  // namespace

namespace {

// Names of the annotations an assembly started on the object walks, in order.
std::string Annotations(const std::shared_ptr<IRuzObject>& item) {
    HXAnnotationAssembly assembly;
    assembly.Initialise(item);
    std::string names;
    while (const auto annotation = assembly.NextItem()) names += annotation->RUZobject()->name() + " ";
    return names;
}

TEST_F(HXAnnotationAssemblyTest, NextItemWalksTheLabelsGluedToTheItemOrItsPartsEachOnce) {
    watch->itemProxyTypes.push_back(ProxyTypes::Label);
    TestItemProxy::Tag(label, ProxyTypes::Label);
    label->AddTarget(nozzle);
    label->AddTarget(pump);
    const auto second = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, "Label2"));
    TestItemProxy::Tag(second, ProxyTypes::Label);
    second->AddTarget(body);
    const auto untagged = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, "Plain"));
    untagged->AddTarget(pump);
    const auto onPath = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, "PathLabel"));
    TestItemProxy::Tag(onPath, ProxyTypes::Label);
    onPath->AddTarget(RuzAs<IRuzConnector>(connector)->LineString());

    EXPECT_EQ(Annotations(pump), "Label1 Label2 ");
    EXPECT_EQ(Annotations(connector), "PathLabel ");
    EXPECT_EQ(Annotations(line), "");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXAnnotationAssemblyTest, ALabelHostingEquipmentStandsForItAndResetWalksAgain) {
    // The label has no proxy of its own: the equipment it hosts is handed out.
    const auto host = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, "Host"));
    const auto equipment = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Valve1"));
    TestItemProxy::Tag(equipment, ProxyTypes::EquipmentItem);
    host->SetSymbol(equipment);
    host->AddTarget(body);
    host->AddTarget(nozzle);  // glued to two primitives of one item: handed out once

    HXAnnotationAssembly assembly;
    assembly.Initialise(pump);
    auto first = assembly.NextItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->RUZobject(), equipment);
    EXPECT_EQ(assembly.NextItem(), nullptr);
    assembly.Reset();
    EXPECT_NE(assembly.NextItem(), nullptr);

    // A line is walked as its own primitive only; a symbol's members follow it.
    assembly.Initialise(line);
    EXPECT_EQ(assembly.Primitive(0), line);
    EXPECT_EQ(assembly.Primitive(1), nullptr);
    assembly.Initialise(pump);
    EXPECT_EQ(assembly.Primitive(2), nozzle);
    EXPECT_EQ(assembly.Primitive(3), nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

}  // namespace
