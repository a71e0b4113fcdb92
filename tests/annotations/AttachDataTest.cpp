#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annotations/AttachData.h"
#include "annotations/MHXAttachData.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ItemProxyFixture.h"
#include "xml/XmlAttachTargets.h"

namespace {

using ProxyUtilities::RUZPath;

// The fixture's pump is equipment "P1" of the server drawing "D1", its third member the connect-point
// definition "Inlet"; Line1 runs from (0, 0) to (10, 0).
class AttachDataTest : public ItemProxyTest {
protected:
    AttachDataTest() {
        application->InitialiseObjectAsType(pump, ProxyTypes::EquipmentItem);
        HXCnst::GetAttributeSet(pump, HXCnst::kAnnotationItemSet)->Item("ServerId")->SetValue("P1");
        DrawServerItem(*map, "P1", pump);
        inlet = pump->Add(ruzPoint2d, "Inlet");
        application->InitialiseObjectAsType(inlet, ProxyTypes::ConnectorFeatureDefinition);
        HXCnst::GetAttributeSet(inlet, HXCnst::kConnFeatureDefSet)->Item("Name")->SetValue("Inlet");
        RuzAs<IRuzLine>(line)->SetStartPoint(0, 0);
        RuzAs<IRuzLine>(line)->SetEndPoint(10, 0);
        record.Initialise(application);
    }

    // A leader of the label along the points, drawn as the editor draws one.
    void DrawLeader(const std::shared_ptr<EngineSmartLabel>& on, std::vector<double> points) {
        const auto geometry = engine->GeometryServices()->CreateLineStringGeometry2d();
        VariantArray<double> coordinates;
        coordinates.Values = std::move(points);
        geometry->SetVertices(static_cast<int32_t>(coordinates.Values.size() / 2), coordinates);
        on->AddLeader(sheet->AddLineStringByGeometry(geometry));
    }

    // Every leader of the label as "(x, y)-(x, y)", one per line, with its width when asked.
    static std::string Leaders(IRuzSmartLabel& on, bool widths = false) {
        std::string text;
        for (int32_t index = 1; index <= on.LeaderCount(); ++index) {
            const auto leader = on.Leader(index);
            const auto geometry = RuzAs<IRuzLineStringGeometry>(RuzAs<IRuzPrimitive>(leader)->GetGeometry());
            for (int32_t vertex = 1; vertex <= geometry->VertexCount(); ++vertex) {
                double x = 0, y = 0;
                geometry->GetVertex(vertex, x, y);
                text += (vertex > 1 ? "-(" : "(") + FormatDouble(x) + ", " + FormatDouble(y) + ")";
            }
            if (widths) text += " " + FormatDouble(RuzRequire(RuzAs<IRuzGraphic>(leader)->LinearStyle()).Width());
            text += "\n";
        }
        return text;
    }

    std::string WrittenRecord() {
        pugi::xml_node item = root.append_child("Item");
        record.WriteXML(item);
        return CanonicalXml(XmlText(item.first_child()));
    }

    std::shared_ptr<EngineObject> inlet;
    AttachData record;
};

TEST_F(AttachDataTest, TheRecordWritesItsKnownFieldsInOrderAndItsLeaders) {
    record.Owner = pump;
    record.PrimitiveIndex = Variant(std::string("2"));
    record.PartName = Variant(std::string("N2"));
    record.X = 2.5;
    record.Y = -4.0;
    EXPECT_EQ(WrittenRecord(), CanonicalXml("<AssemblyReference ClientId=\"" + RUZPath(pump) +
                                            R"("><Attach PrimitiveIndex="2" PartName="N2" x="2.5" y="-4"/></AssemblyReference>)"));

    record.Parameter = 0.75;
    record.Leaders.ReadXML(Element(R"(<A><Leader><Point2d x="0" y="0"/><Point2d x="1" y="1"/></Leader><Leader/></A>)"));
    EXPECT_EQ(WrittenRecord(), CanonicalXml("<AssemblyReference ClientId=\"" + RUZPath(pump) +
                                            R"("><Attach PrimitiveIndex="2" PartName="N2" Parameter="0.75" x="2.5" y="-4"/>)"
                                            R"(<Leader><Point2d x="0" y="0"/><Point2d x="1" y="1"/></Leader><Leader/></AssemblyReference>)"));

    record.Owner.reset();
    pugi::xml_node empty = root.append_child("Empty");
    EXPECT_FALSE(record.WriteXML(empty));
    EXPECT_FALSE(empty.first_child());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(AttachDataTest, ReadingTakesTheServerReferenceTheAttachValuesAndEveryLeader) {
    record.ServerReference = "kept";
    EXPECT_FALSE(record.ReadXML(Element("<AnnotationElement><Primitive/></AnnotationElement>")));
    EXPECT_EQ(record.ServerReference, "kept");
    EXPECT_TRUE(record.PrimitiveIndex.IsNull());

    // No `Attach`, a client id the reader passes over, and a leader of one point among other nodes.
    ASSERT_TRUE(record.ReadXML(Element(R"(<AnnotationElement><AssemblyReference ClientId="!D1!Sheet1!Pump1">)"
                                       R"(<Leader>text<!-- note --><Other x="9" y="9"/><Point2d x="1" y="2"/></Leader>)"
                                       R"(</AssemblyReference></AnnotationElement>)")));
    EXPECT_EQ(record.ServerReference, "kept");
    EXPECT_TRUE(record.Leaders.HasLeaders);
    ASSERT_EQ(record.Leaders.Count(), 1);
    EXPECT_EQ(record.Leaders.LeaderGeom(1)->VertexCount(), 0);
    EXPECT_TRUE(record.X.IsNull());

    AttachData read;
    read.Initialise(application);
    ASSERT_TRUE(read.ReadXML(Element(R"(<AnnotationElement><AssemblyReference ClientId="!D1!Sheet1!Pump1">)"
                                     R"(<Attach PrimitiveIndex="3" x="1.5" y="2"/></AssemblyReference></AnnotationElement>)")));
    EXPECT_EQ(read.PrimitiveIndex.ToText(), "3");
    EXPECT_EQ(read.X.ToDouble(), 1.5);
    EXPECT_TRUE(read.Parameter.IsNull());
    EXPECT_FALSE(read.Complete(context, true));  // a client id names no owner
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(AttachDataTest, CapturingTakesTheOwnerThePrimitiveThePointAndTheLabelsLeaders) {
    label->AddTarget(inlet);
    label->SetAttachPoint(2, -10.0, 0.0);
    DrawLeader(label, {3, 3, -10, 0});
    ASSERT_TRUE(record.GetAssemblyRef(text));
    EXPECT_EQ(record.Owner, pump);
    EXPECT_EQ(record.ServerReference, "P1");
    EXPECT_EQ(record.PrimitiveIndex.ToInt32(), 3);
    EXPECT_EQ(record.PartName.ToText(), "Inlet");
    EXPECT_EQ(record.X.ToDouble(), -10.0);
    EXPECT_EQ(record.Y.ToDouble(), 0.0);
    EXPECT_TRUE(record.Leaders.HasLeaders);
    ASSERT_EQ(record.Leaders.Count(), 1);
    record.Leaders.LeaderGeom(1)->Transform(engine->GeometryServices()->CreateTransform());
    EXPECT_EQ(Leaders(*label), "(3, 3)-(-10, 0)\n");  // the engine's line is not the copy

    // A line on the sheet is in no label; a label on a loose line has leaders but no owner.
    AttachData loose;
    loose.Initialise(application);
    EXPECT_FALSE(loose.GetAssemblyRef(line));
    EXPECT_FALSE(loose.Leaders.HasLeaders);
    label->SetTarget(1, line);
    EXPECT_FALSE(loose.GetAssemblyRef(label));
    EXPECT_EQ(loose.Leaders.Count(), 1);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(AttachDataTest, CompletingFindsTheOwnerAndFallsBackToItWhenNoPrimitiveIsNamed) {
    pump->Transform(engine->GeometryServices()->CreateTransform());
    record.ServerReference = "P1";
    record.X = 1.0;
    record.Y = 2.0;
    ASSERT_TRUE(record.Complete(context, false));
    EXPECT_EQ(record.Owner, pump);
    EXPECT_EQ(record.TargetPrimitive, pump);
    EXPECT_NE(record.Transform, nullptr);
    EXPECT_EQ(record.X.ToDouble(), 1.0);
    EXPECT_EQ(record.Y.ToDouble(), 2.0);

    AttachData unplaced;
    unplaced.Initialise(application);
    unplaced.ServerReference = "P1";
    unplaced.Y = 2.0;
    ASSERT_TRUE(unplaced.Complete(context, false));
    double originX = 0, originY = 0;
    XML_IO::GetOrigin(pump, originX, originY);
    EXPECT_EQ(unplaced.X.ToDouble(), originX);
    EXPECT_EQ(unplaced.Y.ToDouble(), 2.0);

    // Named by part, the definition is found and its position recorded; a connector has no transform.
    AttachData named;
    named.Initialise(application);
    named.ServerReference = "P1";
    named.PartName = Variant(std::string("Inlet"));
    ASSERT_TRUE(named.Complete(context, false));
    EXPECT_EQ(named.TargetPrimitive, inlet);
    EXPECT_EQ(named.PrimitiveIndex.ToInt32(), 3);
    AttachData onPipe;
    onPipe.Initialise(application);
    onPipe.Owner = connector;
    ASSERT_TRUE(onPipe.Complete(context, false));
    EXPECT_EQ(onPipe.Transform, nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(AttachDataTest, CheckReportsAPointOrParameterOffTheTargetAndReturns) {
    const struct {
        Variant parameter, x, y;
        std::shared_ptr<IRuzObject> target;
        const char* message;  // "" when it passes
    } cases[] = {
        {Variant::Null(), 5.0, 0.0004, line, ""},
        {Variant::Null(), 5.0, 0.02, line, "distance between target and point specified exceed tolerance, dDelta = 0.02"},
        {Variant::Null(), Variant::Null(), 1.0, line, "no parameter or point specified in the assembly ref"},
        {99.0, Variant::Null(), Variant::Null(), line, "parameter out of range"},
        {Variant::Null(), 50.0, 50.0, pump, ""},
        {Variant::Null(), 5.0, 0.0, nullptr, "Assembly reference has no target primitive"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        platform.Trace().Clear();
        record.Owner = pump;
        record.TargetPrimitive = test.target;
        record.Parameter = test.parameter;
        record.X = test.x;
        record.Y = test.y;
        record.Check();
        const auto errors = platform.Trace().Errors();
        if (std::string(test.message).empty()) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Message, test.message);
        EXPECT_EQ(errors[0].Number, 9999);
        EXPECT_EQ(errors[0].Source, "");
        EXPECT_EQ(errors[0].Context, "CAttachData::Check");
        EXPECT_EQ(errors[0].Level, 48);
    }
}

TEST_F(AttachDataTest, ProcessAttachGluesALooseSymbolInANewLabelAndRetargetsAHostedOne) {
    const auto note = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Note1"));
    note->Transform([&] {
        auto shift = engine->GeometryServices()->CreateTransform();
        shift->SetTranslation(30, 40);
        return shift;
    }());
    const auto item = TestItemProxy::On(note);

    // An owner nobody knows: reported, nothing glued.
    record.ServerReference = "P404";
    EXPECT_FALSE(MHXAttachData::ProcessAttach(*item, context, record));
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"MHXAttachData::ProcessAttach"});
    EXPECT_EQ(platform.Trace().Errors()[0].Message, "Insufficient attach information available to complete the attach operation");
    EXPECT_EQ(SymbolUtilities::ParentSmartLabel(note), nullptr);

    platform.Trace().Clear();
    MHXAttachData::NewAttachData(record);
    record.ServerReference = "P1";
    record.PartName = Variant(std::string("Inlet"));
    record.Leaders.ReadXML(Element("<A><Leader/></A>"));
    ASSERT_TRUE(MHXAttachData::ProcessAttach(*item, context, record));
    const auto made = SymbolUtilities::ParentSmartLabel(note);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Sheet(), sheet);
    double x = 0, y = 0;
    made->GetOrigin(x, y);
    EXPECT_EQ(FormatDouble(x) + " " + FormatDouble(y), "30 40");
    EXPECT_EQ(made->Target(1), inlet);
    EXPECT_EQ(made->LeaderCount(), 1);

    // Hosted already: the same label, on the new target, and no second leader.
    MHXAttachData::NewAttachData(record);
    record.Owner = pump;
    record.TargetPrimitive = body;
    record.X = 0.0;
    record.Y = 0.0;
    record.Leaders.ReadXML(Element("<A><Leader/></A>"));
    ASSERT_TRUE(MHXAttachData::ProcessAttach(*item, context, record));
    EXPECT_EQ(SymbolUtilities::ParentSmartLabel(note), made);
    EXPECT_EQ(made->TargetCount(), 1);
    EXPECT_EQ(made->Target(1), body);
    EXPECT_EQ(made->LeaderCount(), 1);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(AttachDataTest, UpdateLeadersRebuildsTheStoredLeadersFromTheLabelsOrigin) {
    label->SetOrigin(10, 5);
    label->AddTarget(body);
    label->SetAttachPoint(2, 4.0, 0.0);
    DrawLeader(label, {10, 5, 7, 7});
    LeaderData stored;
    stored.Initialize(engine);
    stored.ReadXML(Element(R"(<A><Leader><Point2d x="0" y="0"/><Point2d x="2" y="1"/></Leader>)"
                           R"(<Leader><Point2d x="5" y="5"/></Leader></A>)"));
    MHXAttachData::UpdateLeaders(label, stored, 0.35);
    EXPECT_EQ(Leaders(*label, true), "(10, 5)-(12, 6) 0.35\n(10, 5)-(4, 0) 0.35\n");

    LeaderData none;
    none.Initialize(engine);
    MHXAttachData::UpdateLeaders(label, none, 0.35);
    EXPECT_EQ(label->LeaderCount(), 0);
    EXPECT_TRUE(platform.Trace().Errors().empty());

    EXPECT_EQ(stored.LeaderGeom(0), nullptr);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"LeaderData::LeaderGeom"});
}

TEST_F(AttachDataTest, PrimitivesAreIndexedByNameAndNamedOnlyAsDefinitions) {
    EXPECT_TRUE(MHXAttachData::IndexOfPrimitive(pump, pump).IsNull());
    EXPECT_TRUE(MHXAttachData::IndexOfPrimitive(pump, line).IsNull());
    // By name, not by object: a line elsewhere named as a member gives that member's position.
    EXPECT_EQ(MHXAttachData::IndexOfPrimitive(pump, sheet->Add(ruzLine2d, "Nozzle")).ToInt32(), 2);
    EXPECT_TRUE(MHXAttachData::PartName(body).IsNull());
    EXPECT_EQ(MHXAttachData::PartName(inlet).ToText(), "Inlet");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// A chain of notes, each in a label glued to the next: the first is the record's owner. A chain
// that comes back to the item is a ring at any length, found from either end: the record's long way
// up to the item, or the item's long way down to a label of the record's chain. A chain of any length
// that ends loose, or runs into a ring the item is not in (its walk meeting a label twice while the
// other walk goes on), is no ring. An item hung elsewhere already is walked as any other.
TEST_F(AttachDataTest, AChainOfHungItemsIsARingOnlyWhenItComesBackAtAnyLength) {
    size_t made = 0;
    // `length` notes, the first glued to `last` (when given); gives the last made, and the first.
    const auto chain = [&](size_t length, const std::shared_ptr<IRuzObject>& last) {
        std::shared_ptr<IRuzObject> next = last, first;
        for (size_t link = 0; link < length; ++link) {
            const auto note = sheet->Add(ruzSymbol2d, "Link" + std::to_string(made++));
            const auto label = RuzAs<IRuzSmartLabel>(sheet->AddObjectByClassId(ruzSmartLabelClassId));
            label->AddDrawingObject(note);
            if (next) label->AddTarget(next);
            if (!first) first = note;
            next = note;
        }
        return std::pair(next, first);
    };
    const auto labelOf = [](const std::shared_ptr<IRuzObject>& note) { return RuzAs<IRuzSmartLabel>(note->Parent()); };
    enum class End { Item, Loose, HungOnTheItem, RingElsewhere };
    const struct {
        const char* Label;
        size_t Up;       // notes from the record's owner to where its chain ends
        End Ends;
        size_t Down;     // notes hung on the item, one on the other
        bool Ring;
        bool ItemHungElsewhere = false;  // the item hangs already, on a note of its own
    } cases[] = {
        {"short, back to the item", 3, End::Item, 0, true},
        {"long, back to the item", 1000, End::Item, 0, true},
        {"long, back to the item, a long chain hung on the item too", 1000, End::Item, 1000, true},
        {"short, back to the last of a long chain hung on the item", 3, End::HungOnTheItem, 1000, true},
        {"long, back to the last of a long chain hung on the item", 1000, End::HungOnTheItem, 1000, true},
        {"short, ending loose", 3, End::Loose, 0, false},
        {"long, ending loose", 1000, End::Loose, 0, false},
        {"long, ending loose, a long chain hung on the item", 1000, End::Loose, 1000, false},
        {"long, ending in a ring the item is not in", 1000, End::RingElsewhere, 3, false},
        {"short, ending in a ring the item is not in, a long chain hung on the item", 3, End::RingElsewhere, 1000, false},
        {"short, back to an item hung elsewhere already", 3, End::Item, 0, true, true},
        {"short, ending loose, the item hung elsewhere already", 3, End::Loose, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const auto item = sheet->Add(ruzSymbol2d, "Item" + std::to_string(made++));
        if (c.ItemHungElsewhere) {
            const auto label = RuzAs<IRuzSmartLabel>(sheet->AddObjectByClassId(ruzSmartLabelClassId));
            label->AddDrawingObject(item);
            label->AddTarget(chain(1, nullptr).first);
        }
        const auto hungOnItem = chain(c.Down, item).first;
        std::shared_ptr<IRuzObject> end;
        if (c.Ends == End::Item) end = item;
        if (c.Ends == End::HungOnTheItem) end = hungOnItem;
        auto [owner, first] = chain(c.Up, end);
        if (c.Ends == End::RingElsewhere) {
            const auto [top, bottom] = chain(3, nullptr);
            labelOf(first)->AddTarget(top);
            labelOf(bottom)->AddTarget(first);
        }
        MHXAttachData::NewAttachData(record);
        record.Owner = owner;
        EXPECT_EQ(record.HangsOn(item), c.Ring);
    }
}

}  // namespace
