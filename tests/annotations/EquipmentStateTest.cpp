/*
 * Checks how an equipment item's state is written to XML and read back onto a drawn symbol. Tests
 * place symbols with Placed, which also enters them in the drawing's map, then pass an element
 * through Read or Written and look at the symbol, the map, the label and the error trace. Reads
 * depend on the shared context, whose state and reply flag a test sets beforehand. The return
 * value and the trace are checked together, because some faults are reported while the read still
 * returns true.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/library/HXNames.h"
#include "annotations/HXEquipmentItemProxy.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "platform/components/SymbolBehaviour.h"
#include "platform/engine/EngineSmartLabel.h"
#include "platform/engine/EngineSymbol.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

using ProxyUtilities::RUZPath;

// Equipment of the server drawing "D1" placed from files of the symbol library C:\Symbols:
// "Vessel" V1 at (40, 0), on whose Body the pump "P1" at (100, 50) may hang.
class EquipmentStateTest : public ItemProxyTest {
protected:
    // Both pump files are written up front because a message can name a file that no placed symbol
    // has used yet; Placed writes the vessel's file itself.
    EquipmentStateTest() {
        application->AppOptions().LoadOptions();  // the leaders' width
        WriteSymbolFile("Pumps/Pump.sym");
        WriteSymbolFile("Pumps/Pump2.sym");
        vessel = Placed("Vessels/Vessel.sym", 40, 0, ProxyTypes::EquipmentItem, "V1");
    }

    // Does what a drawn server item needs, in order: the file must exist before the symbol is
    // placed from it, and the symbol must be typed before there is a proxy to take the server id.
    // The last step enters the symbol in the map under the same reference, which is how other
    // records find it as V1 or P1.
    std::shared_ptr<HXEquipmentItemProxy> Placed(const std::string& relative, double x, double y, int32_t type,
                                                 const std::string& reference) {
        const auto symbol = PlaceSymbol(WriteSymbolFile(relative), x, y);
        const auto proxy = std::dynamic_pointer_cast<HXEquipmentItemProxy>(application->InitialiseObjectAsType(symbol, type));
        proxy->SetServerId(reference);
        DrawServerItem(*map, reference, symbol);
        return proxy;
    }

    // The root is the target, so the written element becomes the document's first child. The
    // returned node is only a handle into written_, and the next call replaces that document, so
    // finish with one result before asking for another.
    pugi::xml_node Written(HXEquipmentItemProxy& item, bool recurse = false) {
        written_ = NewXmlDocument();
        Variant target(std::make_shared<XmlNodeObject>(written_, written_->root()));
        EXPECT_TRUE(item.WriteState(target, recurse));
        return written_->first_child();
    }

    bool Read(HXEquipmentItemProxy& item, const std::string& text) {
        const auto parsed = ParseXml(text);
        return item.ReadState(Variant(std::make_shared<XmlNodeObject>(parsed, parsed->first_child())), Variant(context));
    }

    // P1's element: the symbol file named as given, shifted to (100, 50), with `more` after `Primitive`.
    static std::string Element(const std::string& file, const std::string& style = "", const std::string& more = "") {
        // The pieces are joined in the order style, symbol, extra records, sub-class, and an empty
        // argument simply leaves its place out. The file name goes in untouched, so callers choose
        // between single and doubled backslashes.
        return R"(<AnnotationElement ServerReference="P1" Category="Equipment"><Primitive>)" + style +
               R"(<SymbolInstance SymbolReference=")" + file +
               R"("><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="100" ShiftY="50"/>)"
               R"(</SymbolInstance></Primitive>)" + more + "<SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>";
    }

    std::shared_ptr<HXEquipmentItemProxy> vessel;

private:
    XmlDocumentPtr written_;
};

TEST_F(EquipmentStateTest, EachKindWritesItsRepresentedObjectStyledSymbolAndKindInOrder) {
    // Two proxy types share the word EquipmentAnnotation, so the kind in the XML does not tell an
    // EquipmentItem from an EquipmentAnnotation.
    const struct {
        int32_t Type;
        const char* Kind;
    } kinds[] = {{ProxyTypes::EquipmentItem, "EquipmentAnnotation"},
                 {ProxyTypes::HoldCloud, "HoldCloud"},
                 {ProxyTypes::SheetConnector, "SheetConnector"},
                 {ProxyTypes::EquipmentAnnotation, "EquipmentAnnotation"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Kind);
        const auto item = Placed("Pumps/Pump.sym", 100, 50, kind.Type, "P" + std::to_string(kind.Type));
        item->SetCategory("Equipment");
        const pugi::xml_node element = Written(*item);
        std::vector<std::string> children;
        for (const pugi::xml_node child : element.children()) children.push_back(child.name());
        // The whole list is compared, which fixes the order and also shows that an item hanging on
        // nothing writes no AssemblyReference.
        EXPECT_EQ(children, (std::vector<std::string>{"PresentedObjectReference", "Primitive", "SubClass"}));
        EXPECT_STREQ(element.attribute("Category").value(), "Equipment");
        const pugi::xml_node instance = element.child("Primitive").child("SymbolInstance");
        EXPECT_TRUE(element.child("Primitive").first_child().name() == std::string("Style"));
        // The path is written relative to the symbol library and with a backslash, though the file
        // was placed by a name with a forward slash.
        EXPECT_STREQ(instance.attribute("SymbolReference").value(), R"(Pumps\Pump.sym)");
        EXPECT_STREQ(instance.child("Transform").attribute("ShiftX").value(), "100");
        EXPECT_TRUE(element.child("SubClass").child(kind.Kind));
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// Hung on the vessel's body, the pump is glued in a label; written back, its leaders are relative
// to the label and its transform to the vessel's.
TEST_F(EquipmentStateTest, AHangingItemIsGluedInALabelAndWritesItsLeadersAndTransformRelative) {
    const auto pump = Placed("Pumps/Pump.sym", 0, 0, ProxyTypes::EquipmentItem, "P1");
    const std::string hanging =
        R"(<AssemblyReference ServerReference="V1"><Attach PrimitiveIndex="1" x="45" y="0"/><Leader><Point2d x="0" y="0"/>)"
        R"(<Point2d x="10" y="10"/></Leader></AssemblyReference>)";
    // A raw string keeps both backslashes, so the file is named with a doubled separator. The
    // shift is given relative to the vessel at (40, 0): 40 + 60 = 100 and 0 + 50 = 50.
    const std::string text = R"(<AnnotationElement ServerReference="P1">)" + hanging +
                             R"(<Primitive><SymbolInstance SymbolReference="Pumps\\Pump.sym"><Transform IsReflected="False" )"
                             R"(RotationAngle="0" ScaleFactor="1" ShiftX="60" ShiftY="50"/></SymbolInstance></Primitive>)"
                             "<SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>";
    EXPECT_TRUE(Read(*pump, text));
    const auto label = SymbolUtilities::ParentSmartLabel(pump->RUZobject());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Target(1)->name(), "Body");
    double x = 0, y = 0;
    RuzAs<IRuzSymbol>(pump->RUZobject())->GetOrigin(x, y);
    EXPECT_DOUBLE_EQ(x, 100);  // the vessel's shift and the pump's own
    EXPECT_DOUBLE_EQ(y, 50);
    ASSERT_EQ(label->LeaderCount(), 1);

    // Writing undoes the reading: the drawn 100 less the vessel's 40 gives ShiftX 60 again, and
    // the leader's end returns to (10, 10).
    const pugi::xml_node written = Written(*pump);
    EXPECT_STREQ(written.child("AssemblyReference").attribute("ServerReference").value(), "V1");
    const pugi::xml_node leader = written.child("AssemblyReference").child("Leader");
    EXPECT_STREQ(leader.last_child().attribute("x").value(), "10");
    EXPECT_STREQ(leader.last_child().attribute("y").value(), "10");
    EXPECT_STREQ(written.child("Primitive").child("SymbolInstance").child("Transform").attribute("ShiftX").value(), "60");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// Hung on itself, on its own body or on a vessel that hangs on it, the pump would go into a label
// glued to itself and take its transform twice: the record is refused, named, and the pump placed
// once, as drawn, in no label.
TEST_F(EquipmentStateTest, AnItemHungOnItselfOrOnOneOfItsOwnPartsIsRefusedAndStaysAsDrawn) {
    const auto hungOn = [](const std::string& reference, const std::string& attach) {
        return R"(<AssemblyReference ServerReference=")" + reference + R"(">)" + attach + "</AssemblyReference>";
    };
    // The first record has no PrimitiveIndex and so names the item as a whole, the second names
    // its first primitive, and the third reaches the pump through the vessel.
    const struct {
        const char* Label;
        std::string Record;
        bool VesselOnPump;
    } cases[] = {
        {"on itself", hungOn("P1", R"(<Attach x="0" y="0"/>)"), false},
        {"on its own body", hungOn("P1", R"(<Attach PrimitiveIndex="1" x="0" y="0"/>)"), false},
        {"on a vessel hung on it", hungOn("V1", R"(<Attach PrimitiveIndex="1" x="40" y="0"/>)"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const auto pump = Placed("Pumps/Pump.sym", 0, 0, ProxyTypes::EquipmentItem, "P1");
        // The loop is built in two messages: V1 is hung on P1 first, which is allowed, and only
        // the pump's own record would close the circle. This row changes the shared vessel, so it
        // stands last in the table.
        if (c.VesselOnPump) {
            ASSERT_TRUE(Read(*vessel, R"(<AnnotationElement ServerReference="V1">)" +
                                          hungOn("P1", R"(<Attach PrimitiveIndex="1" x="0" y="0"/>)") +
                                          R"(<Primitive><SymbolInstance SymbolReference="Vessels\Vessel.sym"/></Primitive>)"
                                          "<SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>"));
            ASSERT_NE(SymbolUtilities::ParentSmartLabel(vessel->RUZobject()), nullptr);
        }
        platform.Trace().Clear();

        // A refused record does not fail the read: the result is true and the transform is still
        // applied, once, giving (100, 50).
        EXPECT_TRUE(Read(*pump, Element(R"(Pumps\Pump.sym)", "", c.Record)));

        EXPECT_EQ(SymbolUtilities::ParentSmartLabel(pump->RUZobject()), nullptr);
        double x = 0, y = 0;
        RuzAs<IRuzSymbol>(pump->RUZobject())->GetOrigin(x, y);
        EXPECT_DOUBLE_EQ(x, 100);
        EXPECT_DOUBLE_EQ(y, 50);
        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Number, 9999);
        EXPECT_EQ(errors[0].Source, "HXEquipmentItemProxy");
        EXPECT_EQ(errors[0].Message, "The item P1 cannot hang on itself or on one of its own parts");
        pump->RUZobject()->Delete();
    }
}

TEST_F(EquipmentStateTest, ANamedFileOtherThanTheDrawnOneReplacesTheSymbolAndKeepsTheItem) {
    // Starting as a HoldCloud shows that the proxy type checked after the swap comes from the
    // message's EquipmentAnnotation sub-class, while the type text, the aux data and the object
    // name are carried over from the item.
    const auto item = Placed("Pumps/Pump.sym", 100, 50, ProxyTypes::HoldCloud, "P1");
    item->SetType("ControlValve");
    item->SetAuxData("A-7");
    item->Represents()->SetObjectName("FV-101");
    const auto old = item->RUZobject();
    // The name is taken now because the swap deletes the old symbol, and the sheet is searched by
    // name afterwards.
    const std::string oldName = old->name();
    context->SetState(ContextState::Modify);

    // The same file, its backslashes doubled as some servers write them: nothing is swapped.
    EXPECT_TRUE(Read(*item, Element(R"(Pumps\\Pump.sym)")));
    EXPECT_EQ(item->RUZobject(), old);

    EXPECT_TRUE(Read(*item, Element(R"(Pumps\Pump2.sym)")));
    const auto replacement = item->RUZobject();
    ASSERT_NE(replacement, old);
    EXPECT_TRUE(RuzAs<IRuzSymbol>(replacement)->SourceDoc().ends_with(R"(Pumps\Pump2.sym)"));
    EXPECT_EQ(sheet->HeldObjects().Find(oldName), nullptr) << "the old symbol is deleted";
    EXPECT_EQ(item->ProxyType(), ProxyTypes::EquipmentItem);
    EXPECT_FALSE(item->IgnoreModify()) << "once the swap is read, the user's edits of the new symbol are sent";
    EXPECT_EQ(item->Type(), "ControlValve");
    EXPECT_EQ(item->AuxData(), "A-7");
    EXPECT_EQ(item->Represents()->ObjectName(), "FV-101");
    // The map has to follow the swap, or P1 would still lead to the deleted symbol.
    EXPECT_EQ(map->Item("P1")->ClientId(), RUZPath(replacement));
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // A file found nowhere: the user is told, and nothing more is read.
    EXPECT_FALSE(Read(*item, R"(<AnnotationElement ServerReference="P1" Category="Elsewhere"><Primitive><SymbolInstance )"
                             R"(SymbolReference="Gone.sym"/></Primitive></AnnotationElement>)"));
    ASSERT_EQ(platform.UserInterface().Messages().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Messages()[0].Prompt.rfind("Cannot locate symbol definition file:", 0), 0u);
    EXPECT_EQ(item->RUZobject(), replacement);
    // The Category in the same element is not applied, since the read ends at the file it cannot
    // find.
    EXPECT_NE(item->Category(), "Elsewhere");
}

// Until the new symbol holds the item, a failure takes it away again: the item stays on the old symbol,
// drawn where it was and named by the map, and the failure is reported.
TEST_F(EquipmentStateTest, ASwapFailingBeforeTheNewSymbolHoldsTheItemLeavesItOnTheOldOne) {
    context->SetState(ContextState::Modify);
    // A twin swapped first tells at which engine call the new symbol is given the item's sets.
    const auto twin = Placed("Pumps/Pump.sym", 100, 50, ProxyTypes::EquipmentItem, "P2");
    std::string twinElement = Element(R"(Pumps\Pump2.sym)");
    twinElement.replace(twinElement.find("P1"), 2, "P2");
    engine->Calls().StartMemberLog();
    EXPECT_TRUE(Read(*twin, twinElement));
    const auto log = engine->Calls().MemberLog();
    // Searching from the first Symbols.Add skips sets added before the new symbol exists. If
    // either call is absent the search ends at log.end(), which the assertion below catches.
    const auto sets = std::find(std::find(log.begin(), log.end(), "Symbols.Add"), log.end(), "AttributeSets.Add");
    ASSERT_NE(sets, log.end());

    const auto item = Placed("Pumps/Pump.sym", 100, 50, ProxyTypes::EquipmentItem, "P1");
    const auto old = item->RUZobject();
    // Taken with both items already placed, so an equal count after the failure means that no
    // extra symbol is left on the sheet.
    const size_t objects = sheet->HeldObjects().Count();
    // Log positions count from 0 and calls from 1, so position 7 means failing call 8. This holds
    // only while the twin and the item are placed alike and read alike, since both reads must make
    // the same engine calls up to that point.
    engine->Calls().FailCall(sets - log.begin() + 1);
    EXPECT_FALSE(Read(*item, Element(R"(Pumps\Pump2.sym)")));
    // Disarmed before the checks, which call the engine themselves.
    engine->Calls().Disarm();
    EXPECT_EQ(item->RUZobject(), old);
    EXPECT_NE(sheet->HeldObjects().Find(old->name()), nullptr) << "the old symbol is deleted";
    EXPECT_EQ(sheet->HeldObjects().Count(), objects) << "the new symbol is left";
    EXPECT_EQ(map->Item("P1")->ClientId(), RUZPath(old));
    EXPECT_EQ(item->ServerId(), "P1");
    EXPECT_FALSE(platform.Trace().Errors().empty());
}

TEST_F(EquipmentStateTest, TheStyleSetsOnlyWhatTheMessageGivesAndAsDrawnSetsTheNameAlone) {
    const auto item = Placed("Pumps/Pump.sym", 100, 50, ProxyTypes::EquipmentItem, "P1");
    const auto symbol = RuzAs<IRuzSymbol>(item->RUZobject());
    symbol->SetLinearWidth(0.7);
    symbol->SetLinearPattern("Dotted");
    // With the base style As Drawn the rest of the Style element is passed over: Colour 255 is
    // given, yet the colour stays 0.
    EXPECT_TRUE(Read(*item, Element(R"(Pumps\Pump.sym)", R"(<Style BaseStyle="As Drawn"><Colour Value="255"/></Style>)")));
    EXPECT_EQ(symbol->LinearStyleName(), "As Drawn");
    EXPECT_EQ(symbol->LinearColor(), 0);

    // Another base style lets the children count. The colour becomes 255, Continuous is stored as
    // an empty pattern, and the width stays 0.7 because no Width is given.
    EXPECT_TRUE(Read(*item, Element(R"(Pumps\Pump.sym)",
                                    R"(<Style BaseStyle="Steam"><Colour Value="255"/><LineStyle Name="Continuous"/></Style>)")));
    EXPECT_EQ(symbol->LinearStyleName(), "Steam");
    EXPECT_EQ(symbol->LinearColor(), 255);
    EXPECT_DOUBLE_EQ(symbol->LinearWidth(), 0.7);
    EXPECT_EQ(symbol->LinearPattern(), "");
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // A colour without its value ends the style's reading: width and pattern stay unread.
    EXPECT_TRUE(Read(*item, Element(R"(Pumps\Pump.sym)", R"(<Style BaseStyle="Water"><Colour/><Width Value="2"/></Style>)")));
    // The read as a whole still returns true; only the style step is cut short, so Width 2 does
    // not reach the symbol.
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"HXEquipmentItemProxy::ReadStyleEx(Reading color)"});
    EXPECT_DOUBLE_EQ(symbol->LinearWidth(), 0.7);
}

TEST_F(EquipmentStateTest, AControlValveComesForwardUnlessItsBehaviourKeepsIt) {
    for (const bool keeps : {false, true}) {
        const auto item = Placed("Pumps/Pump.sym", 100, 50, ProxyTypes::EquipmentItem, keeps ? "P2" : "P1");
        item->SetType("ControlValve");
        SymbolBehaviour::Keep(item->RUZobject(), {.YesNo = keeps});
        application->ClearSelectedObjectsToFront(0);
        // The list is cleared first and its growth is measured, so only what this read adds
        // counts: none when the behaviour keeps the item back, one otherwise.
        const size_t before = application->FrontList().ObjectsToFront().size();
        EXPECT_TRUE(Read(*item, Element(R"(Pumps\Pump.sym)")));
        EXPECT_EQ(application->FrontList().ObjectsToFront().size() - before, keeps ? 0u : 1u) << keeps;
    }
}

// A reply names the stockpile's object the item was made from; a plain change does not tell it.
TEST_F(EquipmentStateTest, AReplyTellsTheStockpileTheItemsMapReferenceOnce) {
    const auto item = Placed("Pumps/Pump.sym", 100, 50, ProxyTypes::EquipmentItem, "P1");
    // M3 is the item's own map reference and R7 the server reference in the message; the reply
    // passes the two on as a pair.
    item->Represents()->SetObjectMapReference("M3");
    const std::string reference = R"(<PresentedObjectReference ServerReference="R7"/>)";
    EXPECT_TRUE(Read(*item, Element(R"(Pumps\Pump.sym)", "", reference)));
    EXPECT_TRUE(engine->StockpileControl().Calls().empty());
    context->SetIsReply(true);
    EXPECT_TRUE(Read(*item, Element(R"(Pumps\Pump.sym)", "", reference)));
    EXPECT_EQ(engine->StockpileControl().Calls(), std::vector<std::string>{"SetObjectMapReference(M3,R7)"});
}

TEST_F(EquipmentStateTest, PartsFollowTheContextsStateAndAFailureNamesItsStep) {
    const auto item = Placed("Pumps/Pump.sym", 100, 50, ProxyTypes::EquipmentItem, "P1");
    // The part N1 is a single line, so building it adds exactly one object to the sheet.
    const std::string parts = R"(<Parts><AnnotationElement ServerReference="N1"><Primitive><Line2d x1="0" y1="0" x2="1" )"
                              R"(y2="1"/></Primitive><SubClass/></AnnotationElement></Parts>)";
    const int32_t objects = SheetCount();
    EXPECT_TRUE(Read(*item, Element(R"(Pumps\Pump.sym)", "", parts)));
    EXPECT_EQ(SheetCount(), objects) << "state 0 skips every part";
    context->SetState(ContextState::Construct);
    EXPECT_TRUE(Read(*item, Element(R"(Pumps\Pump.sym)", "", parts)));
    EXPECT_EQ(SheetCount(), objects + 1);
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // The text maybe is no Boolean, so the read stops in its initialisation step, returns false
    // and names that step in the trace.
    EXPECT_FALSE(Read(*item, R"(<AnnotationElement ServerReference="P1" IsRepresentedObjEditable="maybe"/>)"));
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"HXEquipmentItemProxy::IHXObject_ReadState(Initialisation)"});
}

}  // namespace
