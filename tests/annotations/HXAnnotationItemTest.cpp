/*
 * Checks how annotation items turn into XML and take it back: identity, category, markup flag,
 * graphic, sub-class, parts and the record of what they hang on. Tests mostly get an item from
 * Proxy, hand it to Written or Read, and compare the element, the sheet, the id map and the error
 * trace. An item's data lives in the attribute sets of its drawing object, so two proxies of one
 * object see the same values. The context starts in the construct state, and a test that moves the
 * graphic has to switch it to Modify. The closing tests use the attach record on its own.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "annotations/AttachData.h"
#include "annotations/HXAnnotationItem.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ServerDrawings.h"
#include "tests/xml/XmlBuilderFixture.h"

namespace {

using ProxyUtilities::RUZPath;

// Document1 is the server drawing "D1"; Line1 and Pump1 are annotation items with the factory's real
// proxy, as have labels. The context applies a construct message to Document1.
class HXAnnotationItemTest : public XmlBuilderTest {
protected:
    // Line1 and Pump1 are tagged without a server id, which is why a test that needs one stores it
    // first.
    HXAnnotationItemTest() {
        watch->itemProxyTypes = {ProxyTypes::EquipmentItem, ProxyTypes::Connector, ProxyTypes::Label};
        map = MakeServerDrawing(*application, document, "D1");
        TestItemProxy::Tag(line, ProxyTypes::AnnotationItem);
        TestItemProxy::Tag(pump, ProxyTypes::AnnotationItem);
        context->SetState(ContextState::Construct);
    }

    // A wrong proxy type fails the test but does not stop it, as EXPECT_NE carries on: the null is
    // returned, and the caller would then dereference it.
    std::shared_ptr<HXAnnotationItem> Proxy(const std::shared_ptr<IRuzObject>& object) {
        auto proxy = std::dynamic_pointer_cast<HXAnnotationItem>(application->NewProxyFromObject(object));
        EXPECT_NE(proxy, nullptr);
        return proxy;
    }

    // The element the proxy writes, as a document of its own.
    pugi::xml_node Written(HXAnnotationItem& proxy, bool recurse) {
        // The returned node points into written_, which keeps the document alive. The next call
        // replaces that document, so a node from an earlier call must not be used after it.
        written_ = NewXmlDocument();
        Variant target(std::make_shared<XmlNodeObject>(written_, written_->root()));
        EXPECT_TRUE(proxy.WriteState(target, recurse));
        return written_->first_child();
    }

    // The item receives the element, not the document, together with the fixture's context, so set
    // the context's state before calling.
    bool Read(HXAnnotationItem& proxy, const std::string& text) {
        const auto parsed = ParseXml(text);
        return proxy.ReadState(Variant(std::make_shared<XmlNodeObject>(parsed, parsed->first_child())), Variant(context));
    }

    std::string ItemText(const std::shared_ptr<IRuzObject>& object, const char* attribute) {
        return object->AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item(attribute)->Value().ToText();
    }

    // The client id the drawing's id map holds for the reference; "" when none.
    std::string Mapped(const std::string& reference) {
        const auto entry = map->Item(reference);
        return entry ? entry->ClientId() : "";
    }

    // A symbol placed from a file of the symbol library.
    std::shared_ptr<EngineSymbol> Placed() { return PlaceSymbol(WriteSymbolFile("Note.sym")); }

    std::shared_ptr<HXAnnotationMap> map;

private:
    XmlDocumentPtr written_;
};

TEST_F(HXAnnotationItemTest, WritesTheItemsIdentityCategoryFlagAndGraphic) {
    // The item has no server id yet, so its client id, the path of its object, is written instead.
    // Category and MarkUp are left out while unset.
    const auto proxy = Proxy(line);
    pugi::xml_node element = Written(*proxy, true);
    EXPECT_STREQ(element.name(), "AnnotationElement");
    EXPECT_EQ(std::string(element.attribute("ClientId").value()), RUZPath(line));
    EXPECT_FALSE(element.attribute("ServerReference"));
    EXPECT_FALSE(element.attribute("Category"));
    EXPECT_FALSE(element.attribute("MarkUp"));
    EXPECT_FALSE(element.child("AssemblyReference"));  // a line hangs on nothing
    EXPECT_TRUE(element.child("Primitive").child("Line2d"));
    EXPECT_TRUE(element.child("SubClass"));  // a line is no symbol: the sub-class stays empty
    EXPECT_FALSE(element.child("SubClass").first_child());
    EXPECT_FALSE(element.child("Parts"));  // nothing hangs on it

    proxy->SetCategory("Process");
    proxy->SetMarkUp(true);
    // Once a server id is stored it takes the place of the client id in the element; only one of
    // the two is written.
    HXCnst::GetAttributeSet(line, HXCnst::kAnnotationItemSet)->Item("ServerId")->SetValue("S5");
    element = Written(*proxy, false);
    EXPECT_STREQ(element.attribute("ServerReference").value(), "S5");
    EXPECT_FALSE(element.attribute("ClientId"));
    EXPECT_STREQ(element.attribute("Category").value(), "Process");
    EXPECT_STREQ(element.attribute("MarkUp").value(), "True");
    EXPECT_TRUE(Written(*Proxy(pump), false).child("SubClass").child("Symbol"));
}

TEST_F(HXAnnotationItemTest, WritesTheLabelsHangingOnTheItemIntoPartsWhenRecursing) {
    TestItemProxy::Tag(label, ProxyTypes::Label, "L1");
    // The label is a part because it watches the line, and it is written only when recursing.
    label->AddTarget(line);
    const auto proxy = Proxy(line);
    EXPECT_FALSE(Written(*proxy, false).child("Parts"));
    const pugi::xml_node parts = Written(*proxy, true).child("Parts");
    ASSERT_TRUE(parts);
    EXPECT_STREQ(parts.first_child().attribute("ServerReference").value(), "L1");
    EXPECT_FALSE(parts.first_child().next_sibling());
}

TEST_F(HXAnnotationItemTest, AConstructGivesIdentityAndCategoryAndLeavesTheGraphic) {
    const auto proxy = Proxy(line);
    // Kept as text to compare with after the read: the message carries x2 30, which a construct
    // must not apply.
    const std::string before = Written(*proxy, false).child("Primitive").child("Line2d").attribute("x2").value();
    EXPECT_TRUE(Read(*proxy, R"(<AnnotationElement ServerReference="S7"><Primitive>)"
                             R"(<Line2d x1="1" y1="2" x2="30" y2="40"/></Primitive><SubClass/></AnnotationElement>)"));
    EXPECT_EQ(proxy->ServerId(), "S7");
    EXPECT_EQ(Mapped("S7"), RUZPath(line));
    // The message names no category, and the item then gets Default, both as its category and as
    // the layer of its object.
    EXPECT_EQ(proxy->Category(), "Default");
    EXPECT_EQ(ProxyUtilities::LayerOf(line), "Default");
    EXPECT_EQ(Written(*proxy, false).child("Primitive").child("Line2d").attribute("x2").value(), before);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
}

TEST_F(HXAnnotationItemTest, ThePartsOfAConstructAreBuiltToo) {
    // The line itself is already drawn, so the one object gained is the part S8.
    const int32_t before = SheetCount();
    EXPECT_TRUE(Read(*Proxy(line), R"(<AnnotationElement ServerReference="S7"><Parts><AnnotationElement )"
                                   R"(ServerReference="S8"><Primitive><Line2d x1="1" y1="2" x2="3" y2="4"/></Primitive>)"
                                   R"(<SubClass/></AnnotationElement></Parts></AnnotationElement>)"));
    EXPECT_EQ(SheetCount(), before + 1);
    EXPECT_FALSE(Mapped("S8").empty());
}

TEST_F(HXAnnotationItemTest, AModifyMovesTheGraphicToTheElements) {
    const auto proxy = Proxy(line);
    context->SetState(ContextState::Modify);
    EXPECT_TRUE(Read(*proxy, R"(<AnnotationElement ServerReference="S7" Category="Process"><Primitive>)"
                             R"(<Line2d x1="1" y1="2" x2="30" y2="40"/></Primitive><SubClass/></AnnotationElement>)"));
    const pugi::xml_node geometry = Written(*proxy, false).child("Primitive").child("Line2d");
    EXPECT_STREQ(geometry.attribute("x2").value(), "30");
    EXPECT_STREQ(geometry.attribute("y2").value(), "40");
    EXPECT_EQ(proxy->Category(), "Process");
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
}

TEST_F(HXAnnotationItemTest, OnlyAMarkUpOtherThanFalseSetsTheFlag) {
    // Case and surrounding blanks do not matter for the word false, and an absent or empty
    // attribute counts as false. Other text, such as yes, sets the flag.
    const struct {
        const char* attribute;
        bool markUp;
    } cases[] = {{"", false}, {R"( MarkUp="")", false}, {R"( MarkUp=" FaLsE ")", false}, {R"( MarkUp="yes")", true},
                 {R"( MarkUp="True")", true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.attribute);
        const auto proxy = Proxy(line);
        // The flag stays on the object between rounds and a false message would not clear it, so
        // it is reset by hand.
        HXCnst::GetAttributeSet(line, HXCnst::kAnnotationItemSet)->Item("MarkUp")->SetValue(false);
        Read(*proxy, std::string("<AnnotationElement") + test.attribute + "/>");
        EXPECT_EQ(proxy->MarkUp(), test.markUp);
    }
    // An incoming false does not clear a set flag.
    const auto proxy = Proxy(line);
    // The flag is still set from the last round of the loop, so this check depends on a true case
    // ending the table.
    Read(*proxy, R"(<AnnotationElement MarkUp="false"/>)");
    EXPECT_TRUE(proxy->MarkUp());
}

TEST_F(HXAnnotationItemTest, ChangingTheServerIdCarriesTheMapEntry) {
    const auto proxy = Proxy(line);
    proxy->ChangeServerId("", *context);  // the same (empty) id: nothing
    EXPECT_EQ(map->Count(), 0);
    // From empty to S1 adds an entry, from S1 to S2 moves it, and from S2 back to empty takes it
    // out, so an item without a server id has no entry.
    proxy->ChangeServerId("S1", *context);
    EXPECT_EQ(Mapped("S1"), RUZPath(line));
    proxy->ChangeServerId("S2", *context);
    EXPECT_EQ(map->Item("S1"), nullptr);
    EXPECT_EQ(Mapped("S2"), RUZPath(line));
    proxy->ChangeServerId("", *context);
    EXPECT_EQ(map->Count(), 0);
    EXPECT_EQ(proxy->ServerId(), "");
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // A drawing without an id map refuses the entry: reported, the new id is kept.
    application->DocumentMaps()->Remove(HXAnnotationMaps::Key("D1", ""));
    HXContext another;
    another.SetIHXApplication(application);
    another.SetDocument(document);
    // The id is changed even though the map cannot take the entry, so the two may differ after a
    // failure; the report is the sign of it.
    proxy->ChangeServerId("S3", another);
    EXPECT_EQ(proxy->ServerId(), "S3");
    ASSERT_FALSE(platform.Trace().Errors().empty());
    EXPECT_EQ(platform.Trace().Errors().back().Context, "HXAnnotationItem::ChangeServerId");
    EXPECT_EQ(platform.Trace().Errors().back().Message, "Failed to change server id  to S3");
}

TEST_F(HXAnnotationItemTest, AnItemHungOnEquipmentTravelsWithItsAttachRecordAndIsGluedWhenRead) {
    // Pump1 is equipment P1; a new note hangs on its nozzle in Label1.
    TestItemProxy::Tag(pump, ProxyTypes::EquipmentItem, "P1");
    DrawServerItem(*map, "P1", pump);
    // The note comes to hang on P1 by way of Label1: the label watches the nozzle, which belongs
    // to the pump, and the note is one of the label's drawing objects.
    const auto note = Placed();
    application->InitialiseObjectAsType(note, ProxyTypes::AnnotationItem);
    label->AddTarget(nozzle);
    label->AddDrawingObject(note);
    const auto proxy = Proxy(note);
    HXCnst::GetAttributeSet(note, HXCnst::kAnnotationItemSet)->Item("ServerId")->SetValue("A7");
    proxy->SetMarkUp(true);
    const pugi::xml_node element = Written(*proxy, false);
    // Names are joined in document order, so one comparison covers presence, order and the absence
    // of anything else.
    std::string attributes, children;
    for (pugi::xml_attribute attribute : element.attributes()) attributes += std::string(attribute.name()) + " ";
    for (pugi::xml_node child : element.children()) children += std::string(child.name()) + " ";
    EXPECT_EQ(attributes, "ServerReference MarkUp ");
    EXPECT_EQ(children, "AssemblyReference Primitive SubClass ");
    EXPECT_STREQ(element.child("AssemblyReference").attribute("ServerReference").value(), "P1");
    EXPECT_TRUE(element.child("SubClass").child("Symbol"));

    // Read onto a loose symbol: glued to the nozzle in a new label. Without a record nothing is glued.
    const auto loose = Placed();
    application->InitialiseObjectAsType(loose, ProxyTypes::AnnotationItem);
    // PrimitiveIndex 2 picks the nozzle among the pump's primitives, so the new label must watch
    // the nozzle and not the pump as a whole.
    EXPECT_TRUE(Read(*Proxy(loose), R"(<AnnotationElement ServerReference="A8"><AssemblyReference ServerReference="P1">)"
                                    R"(<Attach PrimitiveIndex="2"/></AssemblyReference><SubClass><Symbol/></SubClass></AnnotationElement>)"));
    const auto glued = SymbolUtilities::ParentSmartLabel(loose);
    ASSERT_NE(glued, nullptr);
    EXPECT_EQ(glued->Target(1), nozzle);
    EXPECT_EQ(Mapped("A8"), RUZPath(loose));  // the map follows it into the label
    const auto unhung = Placed();
    application->InitialiseObjectAsType(unhung, ProxyTypes::AnnotationItem);
    EXPECT_TRUE(Read(*Proxy(unhung), R"(<AnnotationElement ServerReference="A9"><SubClass><Symbol/></SubClass></AnnotationElement>)"));
    EXPECT_EQ(SymbolUtilities::ParentSmartLabel(unhung), nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // An arrow lies only on a connector: one hung on equipment is refused and stays where it is drawn.
    const auto arrow = Placed();
    application->InitialiseObjectAsType(arrow, ProxyTypes::Arrow);
    EXPECT_TRUE(Read(*Proxy(arrow), R"(<AnnotationElement ServerReference="A10"><AssemblyReference ServerReference="P1">)"
                                    R"(<Attach PrimitiveIndex="2"/></AssemblyReference><SubClass><Arrow Orientation="Negative"/>)"
                                    R"(</SubClass></AnnotationElement>)"));
    EXPECT_EQ(SymbolUtilities::ParentSmartLabel(arrow), nullptr);
    // Refusing the attachment does not stop the read: the sub-class is still applied, so the
    // orientation becomes Negative.
    EXPECT_EQ(Proxy(arrow)->Orientation(), ArrowOrientation::Negative);
    ASSERT_FALSE(platform.Trace().Errors().empty());
    EXPECT_EQ(platform.Trace().Errors().back().Context, "ProcessAttachArrow");
}

TEST_F(HXAnnotationItemTest, AnArrowsOrientationIsReadAsOneOfTwoWordsAndWrittenAsOne) {
    const auto object = Placed();
    application->InitialiseObjectAsType(object, ProxyTypes::Arrow);
    const auto arrow = Proxy(object);
    // Orientation 4 is positive and 5 negative. Case is ignored, but a leading blank makes the
    // word invalid, and an invalid or missing value gives 4 with one report.
    const struct {
        const char* arrowElement;
        int32_t orientation;
        const char* report;  // "" for none
    } cases[] = {
        {R"(<Arrow Orientation="NEGATIVE"/>)", 5, ""},
        {R"(<Arrow Orientation="positive"/>)", 4, ""},
        {R"(<Arrow Orientation=" Negative"/>)", 4, "Invalid orientation value in XML"},
        {"<Arrow/>", 4, "orientation value not set in XML"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.arrowElement);
        platform.Trace().Clear();
        arrow->SetOrientation(ArrowOrientation::Negative);
        EXPECT_TRUE(Read(*arrow, std::string(R"(<AnnotationElement ServerReference="W1"><SubClass>)") + test.arrowElement +
                                     "</SubClass></AnnotationElement>"));
        EXPECT_EQ(arrow->Orientation(), test.orientation);
        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), std::string(test.report).empty() ? 0u : 1u);
        if (errors.empty()) continue;
        EXPECT_EQ(errors[0].Message, test.report);
        EXPECT_EQ(errors[0].Number, 9999);
        EXPECT_EQ(errors[0].Context, "ReadArrowSubClass");
    }

    // A stored value that is neither word writes "Positive"; a value let that is neither is refused.
    HXCnst::GetAttributeSet(object, HXCnst::kArrowSet)->Item("Orientation")->SetValue(Variant(7));
    // The 7 went straight into the attribute set, past the setter that would have refused it, so
    // writing has to cope with it.
    EXPECT_STREQ(Written(*arrow, false).child("SubClass").child("Arrow").attribute("Orientation").value(), "Positive");
    platform.Trace().Clear();
    // The setter accepts 4 and 5; 3 and 6 lie just outside on either side, and each attempt leaves
    // 5 in place and adds its own report.
    arrow->SetOrientation(ArrowOrientation::Negative);
    for (int32_t refused : {3, 6}) arrow->SetOrientation(refused);
    EXPECT_EQ(arrow->Orientation(), ArrowOrientation::Negative);
    EXPECT_EQ(ErrorContexts(platform.Trace()), (std::vector<std::string>{"AnnotationItem::Property Let IHXArrow_Orientation",
                                                                          "AnnotationItem::Property Let IHXArrow_Orientation"}));
    EXPECT_EQ(platform.Trace().Errors()[0].Message, "Attempt to set invalid orientation value for " + RUZPath(object));

    // Without its set the arrow still writes, "Positive" after one report.
    platform.Trace().Clear();
    HXCnst::RemoveArrowAttributeSet(object);
    // Getting the orientation without the set is reported once and falls back to Positive, so the
    // element is still complete.
    EXPECT_STREQ(Written(*arrow, false).child("SubClass").child("Arrow").attribute("Orientation").value(), "Positive");
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"AnnotationItem::Property Get IHXArrow_Orientation"});
    EXPECT_EQ(platform.Trace().Errors()[0].Message, "No arrow attrribute set for object " + RUZPath(object));
}

TEST_F(HXAnnotationItemTest, AnArrowElementMissingItsSubClassIsReportedAndTheRestApplied) {
    const auto object = Placed();
    application->InitialiseObjectAsType(object, ProxyTypes::Arrow);
    const auto arrow = Proxy(object);
    // Negative is the value to watch: with no Arrow element at all the orientation is left alone,
    // whereas an Arrow element without its attribute resets it to positive.
    arrow->SetOrientation(ArrowOrientation::Negative);
    const std::pair<const char*, const char*> cases[] = {
        {"", "Missing sub class node"},
        {"<SubClass/>", "Missing arrow sub class node"},
    };
    for (const auto& [subClass, report] : cases) {
        platform.Trace().Clear();
        // The steps around the sub-class still run: the id and category are applied, the part W3
        // is built, and the read returns true despite the report.
        EXPECT_TRUE(Read(*arrow, std::string(R"(<AnnotationElement ServerReference="W2" Category="Flow">)") + subClass +
                                     R"(<Parts><AnnotationElement ServerReference="W3"><Primitive><Line2d x1="0" y1="0" )"
                                     R"(x2="1" y2="1"/></Primitive><SubClass/></AnnotationElement></Parts></AnnotationElement>)"));
        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Message, report);
        EXPECT_EQ(errors[0].Context, "HXAnnotationItem::ReadState");
        EXPECT_EQ(arrow->ServerId(), "W2");
        EXPECT_EQ(arrow->Category(), "Flow");
        EXPECT_FALSE(Mapped("W3").empty());
        EXPECT_EQ(arrow->Orientation(), ArrowOrientation::Negative);
    }
}

TEST_F(HXAnnotationItemTest, AFailureInTheSubClassStepIsReportedByItsStepAndKeepsWhatWasWritten) {
    const auto note = Placed();
    application->InitialiseObjectAsType(note, ProxyTypes::AnnotationItem);
    const auto proxy = Proxy(note);
    // A trial write records the engine calls, and its last Type call is taken as the point to
    // fail. The same write is then repeated, so the calls fall in the same places.
    engine->Calls().StartMemberLog();
    Written(*proxy, false);
    const auto& calls = engine->Calls().MemberLog();
    const auto lastType = std::find(calls.rbegin(), calls.rend(), "Type");
    ASSERT_NE(lastType, calls.rend());
    // The reverse iterator's distance to rend() is the call's number counted from 1: in a log of
    // 10 with the last Type at index 7 the distance is 8, the eighth call.
    engine->Calls().FailCall(static_cast<int64_t>(calls.rend() - lastType));
    const XmlDocumentPtr written = NewXmlDocument();
    Variant target(std::make_shared<XmlNodeObject>(written, written->root()));
    EXPECT_FALSE(proxy->WriteState(target, false));
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"HXAnnotationItem::WriteState - Write sub class"});
    // What was written before the failure stays: the Primitive and the SubClass element are
    // already there, so a false result can come with a partial element.
    EXPECT_TRUE(written->first_child().child("Primitive"));
    EXPECT_TRUE(written->first_child().child("SubClass"));
}

TEST_F(HXAnnotationItemTest, AnItemWithoutItsSetIsNotValid) {
    // Body carries no item set, so Attach returns false. The proxy can still be asked and answers
    // with defaults, editable but not connectable, and setting the flag has no effect.
    auto proxy = std::make_shared<HXAnnotationItem>();
    EXPECT_FALSE(proxy->Attach(body));
    EXPECT_FALSE(proxy->IsValid());
    EXPECT_EQ(proxy->ProxyType(), ProxyTypes::Untagged);
    EXPECT_FALSE(proxy->MarkUp());
    proxy->SetMarkUp(true);  // nothing to write to
    EXPECT_FALSE(proxy->MarkUp());
    EXPECT_TRUE(proxy->IsRepresentedObjEditable());
    EXPECT_FALSE(proxy->IsRepresentedObjConnectable());
}

TEST_F(HXAnnotationItemTest, TheAttachRecordOfAnItemOnNothingIsEmpty) {
    // A false result means there is nothing to record, and the later steps follow from it: no
    // owner, no element written, and a null index after reading an element without an
    // AssemblyReference.
    AttachData record;
    record.Initialise(application);
    EXPECT_FALSE(record.GetAssemblyRef(line));
    EXPECT_FALSE(record.Owner);
    EXPECT_FALSE(record.WriteXML(root));
    EXPECT_FALSE(root.first_child());
    EXPECT_FALSE(record.ReadXML(Element("<AnnotationElement><Primitive/></AnnotationElement>")));
    EXPECT_TRUE(record.PrimitiveIndex.IsNull());
}

TEST_F(HXAnnotationItemTest, TheAttachRecordTravelsThroughXml) {
    // The label holds the attach point, here primitive 2 with x 1.5. The record is taken from the
    // label, and its owner is the pump, to which the nozzle belongs, not the nozzle itself.
    label->AddTarget(nozzle);
    label->SetAttachPoint(2, 1.5, 0.0);
    HXCnst::GetAttributeSet(pump, HXCnst::kAnnotationItemSet)->Item("ServerId")->SetValue("P1");
    AttachData captured;
    captured.Initialise(application);
    ASSERT_TRUE(captured.GetAssemblyRef(text));  // the text box travels in the label glued to the nozzle
    EXPECT_EQ(captured.Owner, pump);
    EXPECT_EQ(captured.PrimitiveIndex.ToInt32(), 2);
    // Null values are left out of the XML, so clearing these two leaves an Attach with only
    // PrimitiveIndex and x.
    captured.Parameter = Variant::Null();
    captured.Y = Variant::Null();
    ASSERT_TRUE(captured.WriteXML(root));
    EXPECT_EQ(CanonicalXml(XmlText(root.first_child())),
              CanonicalXml(R"(<AssemblyReference ServerReference="P1"><Attach PrimitiveIndex="2" x="1.5"/></AssemblyReference>)"));

    AttachData read;
    read.Initialise(application);
    ASSERT_TRUE(read.ReadXML(root));
    EXPECT_EQ(read.ServerReference, "P1");
    EXPECT_EQ(read.PrimitiveIndex.ToText(), "2");
    EXPECT_EQ(read.X.ToDouble(), 1.5);
    // An absent attribute comes back as null rather than 0, which keeps a value that was not given
    // apart from a real coordinate of zero.
    EXPECT_TRUE(read.Y.IsNull());
    EXPECT_TRUE(read.Parameter.IsNull());
}

}  // namespace
