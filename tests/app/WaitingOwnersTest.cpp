// Items the server lists before the item they hang on: within one message, and over the batches of
// one load, they are hung once it is drawn; one whose item never comes stays loose, named.

#include <gtest/gtest.h>

#include <string>

#include "annotations/AttachData.h"
#include "annotations/MHXAttachData.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "tests/support/ServerDrawing.h"

namespace {

// A valve the server draws as equipment at (40, 40), hung on the item of `owner` when one is named.
std::string Valve(const std::string& reference, const std::string& owner = "") {
    const std::string hung =
        owner.empty() ? "" : R"(<AssemblyReference ServerReference=")" + owner + R"("><Attach x="40" y="40"/></AssemblyReference>)";
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Equipment" Type="Valve">)" + hung +
           R"(<Primitive><SymbolInstance SymbolReference="Valve.sym">)"
           R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="40" ShiftY="40"/>)"
           R"(</SymbolInstance></Primitive><SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>)";
}

// A flow label hung on the item of `owner`.
std::string LabelOn(const std::string& reference, const std::string& owner) {
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Tags"><AssemblyReference ServerReference=")" +
           owner + R"("/><Primitive><SmartLabel SymbolReference="Labels\Flow.sym"><Transform IsReflected="False" )"
           R"(RotationAngle="0" ScaleFactor="1" ShiftX="5" ShiftY="5"/></SmartLabel></Primitive><SubClass><Label>)"
           R"(<Field Id="Flow" DataType="Real" Value="2"/></Label></SubClass></AnnotationElement>)";
}

// A symbol (an annotation item) hung on the item of `owner`, at its origin.
std::string SymbolOn(const std::string& reference, const std::string& owner) {
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Process"><AssemblyReference ServerReference=")" +
           owner + R"("><Attach x="40" y="40"/></AssemblyReference><Primitive><SymbolInstance SymbolReference="FlowArrow.sym">)"
           R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="30" ShiftY="30"/></SymbolInstance>)"
           R"(</Primitive><SubClass><Symbol/></SubClass></AnnotationElement>)";
}

std::string Constructs(const std::string& elements) { return "<Construct>" + elements + "</Construct>"; }

std::string Batch(const std::string& elements, bool last) {
    return R"(<Document ServerReference="71" Status="2" Incremental="1" Last=")" + std::string(last ? "1" : "0") +
           R"(" Privileges="1">)" + elements + "</Document>";
}

class WaitingOwnersTest : public ::testing::Test {
protected:
    std::shared_ptr<IRuzObject> Drawn(const std::string& reference) {
        const auto entry = drawing.map->Item(reference);
        return entry ? ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()) : nullptr;
    }
    // The server reference of what the item hangs on, as it would be written back; "" when loose.
    std::string HungOn(const std::string& reference) {
        const auto object = Drawn(reference);
        if (!object) return "(not drawn)";
        AttachData record;
        MHXAttachData::NewAttachData(record);
        return MHXAttachData::GetAssemblyRef(object, record) ? record.ServerReference : "";
    }
    std::vector<std::string> Warnings() {
        std::vector<std::string> texts;
        for (const auto& warning : drawing.platform.Trace().Warnings()) texts.push_back(warning.Text);
        return texts;
    }

    ServerDrawing drawing;
};

TEST_F(WaitingOwnersTest, ItemsListedBeforeTheirOwnerInOneMessageHangOnItOnceItIsDrawn) {
    drawing.Apply(ServerDrawing::Modify(Constructs(SymbolOn("A90", "E9")) + Constructs(LabelOn("L90", "E9")) +
                                        Constructs(Valve("E90", "E9")) + Constructs(Valve("E9"))));

    EXPECT_EQ(HungOn("A90"), "E9");
    EXPECT_EQ(HungOn("L90"), "E9");
    EXPECT_EQ(HungOn("E90"), "E9");
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(WaitingOwnersTest, AnItemWaitsOverTheBatchesOfALoadAndOnlyTheLastLeavesItLooseNamingBoth) {
    drawing.Apply(Batch(SymbolOn("A91", "E9") + LabelOn("L91", "E404"), false));
    EXPECT_EQ(HungOn("A91"), "");
    EXPECT_TRUE(Warnings().empty());

    drawing.Apply(Batch(Valve("E9"), false));
    EXPECT_EQ(HungOn("A91"), "E9");
    EXPECT_TRUE(Warnings().empty());

    drawing.Apply(Batch("", true));
    EXPECT_EQ(HungOn("L91"), "");
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "HXLabelProxy::ReadState: the item L91 hangs on E404, which is not drawn: it stays loose"});
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

// A later change of the waiting item is what the server wants: the earlier element is not read
// over it once the owner comes, and an item deleted meanwhile is not looked for.
TEST_F(WaitingOwnersTest, AWaitingItemChangedOrDeletedBeforeItsOwnerComesIsNotReadAgain) {
    drawing.Apply(ServerDrawing::Modify(Constructs(SymbolOn("A92", "E9")) + Constructs(SymbolOn("A93", "E9")) +
                                        "<Modify>" + SymbolOn("A92", "E1") + "</Modify>" +
                                        R"(<Delete><AnnotationElement ServerReference="A93"/></Delete>)" +
                                        Constructs(Valve("E9"))));

    EXPECT_EQ(HungOn("A92"), "E1");
    EXPECT_EQ(Drawn("A93"), nullptr);
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace
