/*
 * Checks how a label is written to a server message and read back from one. Most tests build an
 * annotation element as text, read it into a label through its proxy, and then look at the boxes,
 * the glue, the kept symbol behaviour and the trace. A read places the label's symbol anew, so
 * boxes and field components must be fetched again after each read. The symbol file and the
 * context state are prepared by the fixture, because the read needs both; the trace is cleared
 * between rounds where exact reports are compared.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/engine/IRuzTextBox.h"
#include "annotations/HXLabelProxy.h"
#include "annotations/MHXFields.h"
#include "core/HXCnst.h"
#include "platform/components/LabelFields.h"
#include "platform/components/SymbolBehaviour.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

// A label symbol of the library C:\Symbols: a value field "TagNumber" and a units field.
constexpr char kTagLabel[] =
    "RUZ symbol 1\n"
    "name \"Tag\"\n"
    "range 0 0 20 6\n"
    "member textbox \"Tag\" 1 3 \"TAG\"\n"
    "set \"_SmartText\"\n"
    "attribute \"ItemFilter\" 8 \"Field\"\n"
    "attribute \"Id\" 8 \"TagNumber\"\n"
    "member textbox \"FlowUnits\" 12 0.5 \"m3/h\"\n"
    "set \"_SmartText\"\n"
    "attribute \"ItemFilter\" 8 \"UnitsField\"\n"
    "attribute \"Id\" 8 \"DesignFlowUnits\"\n";

// Label1 of the server drawing "D1" with the factory's label proxy; its symbol file is written to
// the library. A label read from a message is a new, empty one on the sheet.
class LabelStateTest : public ItemProxyTest {
protected:
    LabelStateTest() {
        application->AppOptions().LoadOptions();  // the label display options and the leaders' width
        // The path must match the symbol reference that Element puts into its text, or the reads
        // would not find the symbol.
        WriteSymbolFile("Labels/Tag.sym", kTagLabel);
        proxy = Made(label);
        // The read is given this context. A test that needs another state sets it before reading.
        context->SetState(ContextState::Construct);
    }

    std::shared_ptr<HXLabelProxy> Made(const std::shared_ptr<IRuzObject>& object) {
        return std::dynamic_pointer_cast<HXLabelProxy>(application->InitialiseObjectAsType(object, ProxyTypes::Label));
    }

    // The element written into a request element of that name; nothing when the write failed.
    pugi::xml_node Written(HXLabelProxy& item, const char* request = "Modify") {
        // Replaces the document of the last call, so nodes returned by an earlier call are no
        // longer usable.
        written_ = NewXmlDocument();
        const pugi::xml_node parent = written_->append_child(request);
        Variant target(std::make_shared<XmlNodeObject>(written_, parent));
        // A failed write gives a null node even if part of the element was already appended, so a
        // test can check the result as a boolean.
        return item.WriteState(target, true) ? parent.first_child() : pugi::xml_node();
    }

    bool Read(HXLabelProxy& item, const std::string& text) {
        const auto parsed = ParseXml(text);
        return item.ReadState(Variant(std::make_shared<XmlNodeObject>(parsed, parsed->first_child())),
                              Variant(context));
    }

    // A label element naming Labels\Tag.sym at (30, 40), with `label` as the `Label` element.
    static std::string Element(const std::string& label, const std::string& flags = "", const std::string& x = "30") {
        // The flags follow the Category attribute directly, so a caller's text must begin with a
        // space. The server reference is fixed at LB9, which tests use to name the label itself.
        return R"(<AnnotationElement ServerReference="LB9" Category="Tags")" + flags +
               R"(><Primitive><SmartLabel SymbolReference="Labels\Tag.sym">)"
               R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX=")" + x +
               R"(" ShiftY="40"/>)"
               R"(</SmartLabel></Primitive><SubClass>)" +
               label + "</SubClass></AnnotationElement>";
    }

    std::shared_ptr<HXLabelProxy> NewLabel() { return Made(sheet->Add(ruzSmartLabel2d)); }

    // The label's field boxes, value boxes first as the symbol lists them.
    static std::vector<std::shared_ptr<IRuzObject>> Boxes(const std::shared_ptr<IRuzObject>& object) {
        // For the symbol above, index 0 is the TagNumber value box and index 1 the DesignFlowUnits
        // box. The list describes the label as it is now and must be taken again after a read.
        std::vector<std::shared_ptr<IRuzObject>> boxes;
        MHXFields::ForEachTextBox(*RuzAs<IRuzSmartLabel>(object), [&](const auto& box) { boxes.push_back(box); });
        return boxes;
    }

    static int SymbolsIn(const std::shared_ptr<IRuzObject>& object) {
        const auto members = RuzAs<IRuzSmartLabel>(object)->DrawingObjects();
        int symbols = 0;
        // Engine collections count from 1, so the loop includes Count. The comparison adds 1 for a
        // symbol and 0 for another member.
        for (int32_t position = 1; position <= members->Count(); ++position)
            symbols += members->Item(position)->Type() == ruzSymbol2d;
        return symbols;
    }

    std::shared_ptr<HXLabelProxy> proxy;

private:
    // Owns the tree behind the node that Written returns; pugixml nodes do not keep their document
    // alive.
    XmlDocumentPtr written_;
};

using Texts = std::vector<std::string>;

TEST_F(LabelStateTest, ALabelWritesItsSymbolPlacementAndLabelElementInOrder) {
    // A full path inside the library: the element must give it relative to C:\Symbols, as
    // Labels\Tag.sym, both in the symbol reference and in the label's name.
    proxy->SetName(R"(C:\Symbols\Labels\Tag.sym)");
    proxy->SetChecksum("42");
    proxy->SetFrame("F1");
    proxy->SetProcessCase("C1");
    // The pump needs a server id, since the label's AssemblyReference names the item it hangs on
    // by that id.
    TestItemProxy::Tag(pump, ProxyTypes::EquipmentItem, "P1");
    label->AddTarget(pump);

    const pugi::xml_node element = Written(*proxy);

    Texts children;
    for (const pugi::xml_node child : element.children()) children.push_back(child.name());
    // The order of the children is compared too, not just their presence.
    EXPECT_EQ(children, (Texts{"AssemblyReference", "Primitive", "SubClass"}));
    const pugi::xml_node smartLabel = element.child("Primitive").child("SmartLabel");
    EXPECT_STREQ(smartLabel.attribute("SymbolReference").value(), R"(Labels\Tag.sym)");
    EXPECT_TRUE(smartLabel.child("Transform"));
    EXPECT_EQ(
        XmlText(element.child("SubClass")),
        R"(<SubClass><Label Name="Labels\Tag.sym" CheckNum="42" Frame="F1" Case="C1" ThisDocumentOnly="False"/></SubClass>)");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// Label1 has text but was given no symbol here, so there is nothing to name as its symbol
// reference.
TEST_F(LabelStateTest, ALabelWithoutASymbolFileCannotBeWritten) {
    EXPECT_FALSE(Written(*proxy));
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "HXLabel::WriteState");
    // Just the end of the message is compared, as other text may stand before it.
    EXPECT_TRUE(errors[0].Message.ends_with("Object Ruzobject does not have SymbolReferencedata")) << errors[0].Message;
}

TEST_F(LabelStateTest, FieldsGoOutWithTheirHoldOnlyInAModify) {
    // Without a symbol the write would fail before it reached the fields.
    GiveLabelSymbol(label);
    const auto box = text;  // Label1's text becomes a value field, its data type Boolean
    const auto set = box->AttributeSets()->Add("_SmartText");
    set->Add("ItemFilter", VariantType::String)->SetValue(std::string("Field"));
    set->Add("Id", VariantType::String)->SetValue(std::string("Tag"));
    // A component of the test's own on the same box: the type set through it is kept in the box,
    // where the proxy's write finds it.
    const auto field = platform.Components().CreateLabelValueField();
    ASSERT_TRUE(field->Attach(box));
    field->SetDataType(11);
    proxy->SetIncludeFieldsInWriteState(true);
    // The same label is written under each request name, so the name of the parent element alone
    // decides whether the hold goes out.
    const struct {
        const char* Request;
        bool Hold;
    } cases[] = {{"Modify", true},
                 {"Construct", false},
                 {"ConstructConnectorBySplit", false},
                 {"Document", false},
                 {"Parts", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Request);
        const pugi::xml_node written = Written(*proxy, c.Request).child("SubClass").child("Label").child("Field");
        EXPECT_STREQ(written.attribute("DataType").value(), "Boolean");
        EXPECT_STREQ(written.attribute("Value").value(), "");
        // An absent attribute converts to false, so this tests whether the attribute is there, not
        // its value.
        EXPECT_EQ(static_cast<bool>(written.attribute("Hold")), c.Hold);
        EXPECT_EQ(static_cast<bool>(written.attribute("HoldId")), c.Hold);
    }
    // A field of type 2 goes out without a DataType attribute, where type 11 was written as
    // Boolean.
    field->SetDataType(2);
    EXPECT_FALSE(Written(*proxy).child("SubClass").child("Label").child("Field").attribute("DataType"));
}

TEST_F(LabelStateTest, ANewLabelIsGluedAfreshAndTakesItsSymbolBehaviourAndFields) {
    const auto item = NewLabel();
    // A different number on Label1: were the behaviour kept with the wrong label, the check for 42
    // below would expose it.
    SymbolBehaviour::Keep(label, {.CheckNumber = 7});  // not the new label's
    const std::string fields = R"(<Field Id="TagNumber" DataType="String" Value="P-101" ValuePrefix="T:"/>)"
                               R"(<UnitsField Id="DesignFlowUnits" Value="l/s"/>)";

    EXPECT_TRUE(Read(
        *item, Element(R"(<Label Frame="F1" Case="C1" CheckNum="42" ThisDocumentOnly="True">)" + fields + "</Label>")));

    const auto object = std::dynamic_pointer_cast<EngineSmartLabel>(item->RUZobject());
    EXPECT_EQ(item->Name(), R"(Labels\Tag.sym)");
    EXPECT_EQ(item->Frame(), "F1");
    EXPECT_EQ(item->ProcessCase(), "C1");
    EXPECT_EQ(item->Category(), "Tags");
    // The message says True, yet the label comes out as False: a label read from the server does
    // not belong to this document alone.
    EXPECT_FALSE(item->ThisDocumentOnly());
    EXPECT_FALSE(item->ServerRequiresDefinition());
    // The kind a newly made glue gets. A later test changes it to 0 to tell a kept glue from a new
    // one.
    EXPECT_EQ(object->Glue().GlueKind, 3);
    EXPECT_EQ(SymbolsIn(object), 1);
    EXPECT_EQ(SymbolBehaviour::KeptWith(object).CheckNumber, 42);
    const auto boxes = Boxes(object);
    ASSERT_EQ(boxes.size(), 2u);
    // The shown text is the prefix followed by the value: "T:" + "P-101".
    EXPECT_EQ(RuzAs<IRuzTextBox>(boxes[0])->Text(), "T:P-101");
    EXPECT_EQ(RuzAs<IRuzTextBox>(boxes[1])->Text(), "l/s");
    // Symbol, glue and both fields are applied with a single update of the label.
    EXPECT_EQ(object->Updates(), 1);
    // Lists the reports themselves, so a failure tells what went wrong and not just how many
    // errors there were.
    for (const auto& e : platform.Trace().Errors()) ADD_FAILURE() << e.Context << ": " << e.Message;
}

TEST_F(LabelStateTest, ALabelHungOnAnItemThatCannotBeFoundKeepsTheGlueItHad) {
    TestItemProxy::Tag(pump, ProxyTypes::EquipmentItem, "P1");
    // P1 is drawn on the map and can be found; E99, used below, is not.
    DrawServerItem(*map, "P1", pump);
    const auto hungOn = [](const std::string& reference) {
        std::string text = Element("<Label/>");
        // The reference is put in front of Primitive, the place it has in a written label.
        return text.insert(text.find("<Primitive>"), R"(<AssemblyReference ServerReference=")" + reference + R"("/>)");
    };
    const auto fresh = NewLabel();
    const auto hung = NewLabel();
    // Glued by a real read, so the second read has a glue to keep.
    ASSERT_TRUE(Read(*hung, hungOn("P1")));
    const struct {
        const char* Label;
        std::shared_ptr<HXLabelProxy> Item;
        bool Glued;
        int32_t Targets;
    } cases[] = {{"a new label", fresh, false, 0}, {"a label hung on the pump", hung, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // Drops what the setup reported, so that the single warning counted below comes from this
        // read.
        platform.Trace().Clear();

        EXPECT_TRUE(Read(*c.Item, hungOn("E99")));

        const auto object = std::dynamic_pointer_cast<EngineSmartLabel>(c.Item->RUZobject());
        EXPECT_EQ(object->Glue().Glued, c.Glued);
        EXPECT_EQ(object->TargetCount(), c.Targets);
        EXPECT_EQ(SymbolsIn(object), 1);
        // Not refused: the user is told which item it hangs on, as for every kind.
        EXPECT_TRUE(platform.Trace().Errors().empty());
        ASSERT_EQ(platform.Trace().Warnings().size(), 1u);
        EXPECT_EQ(platform.Trace().Warnings()[0].Text,
                  "HXLabelProxy::ReadState: the item LB9 hangs on E99, which is not drawn: it stays loose");
    }
    // The count above would also pass with another target; this shows that it is still the pump.
    EXPECT_EQ(std::dynamic_pointer_cast<EngineSmartLabel>(hung->RUZobject())->Target(1), pump);
}

// Glued to itself, the label would follow its own symbol: the record is refused, named, and the
// label keeps the glue it had, none or the pump.
TEST_F(LabelStateTest, ALabelHungOnItselfIsRefusedAndKeepsTheGlueItHad) {
    TestItemProxy::Tag(pump, ProxyTypes::EquipmentItem, "P1");
    DrawServerItem(*map, "P1", pump);
    std::string onItself = Element("<Label/>");
    // LB9 is the reference Element gives to the label itself, so the label is told to hang on
    // itself.
    onItself.insert(onItself.find("<Primitive>"), R"(<AssemblyReference ServerReference="LB9"/>)");
    const auto onPump = NewLabel();
    // Glued directly and not by a read, so the kept target cannot come from an earlier message.
    RuzAs<IRuzSmartLabel>(onPump->RUZobject())->AddTarget(pump);
    for (const auto& item : {NewLabel(), onPump}) {
        const bool glued = item == onPump;
        SCOPED_TRACE(glued ? "a label on the pump" : "a new label");
        platform.Trace().Clear();

        // The read as a whole succeeds: just the glue is refused, with an error in the trace.
        EXPECT_TRUE(Read(*item, onItself));

        const auto object = std::dynamic_pointer_cast<EngineSmartLabel>(item->RUZobject());
        // Fatal, because asking for target 1 makes no sense when the count is wrong.
        ASSERT_EQ(object->TargetCount(), glued ? 1 : 0);
        if (glued) {
            EXPECT_EQ(object->Target(1), pump);
        }
        // Completing the record on a label, which is no primitive, is reported first.
        const auto errors = platform.Trace().Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back().Source, "HXLabelProxy");
        EXPECT_EQ(errors.back().Message, "The item LB9 cannot hang on itself or on one of its own parts");
    }
}

// A label holds no parts: each element nested under it is named as the handler names one it did
// not apply.
TEST_F(LabelStateTest, WhatALabelReceivesUnderPartsIsWarnedOfAsNotApplied) {
    std::string text = Element("<Label/>");
    // Parts is inserted before the closing tag, which makes it the last child of the annotation
    // element.
    text.insert(text.find("</AnnotationElement>"),
                R"(<Parts><AnnotationElement ServerReference="N1" ClientId="C1"/><AnnotationElement ServerReference="N2"/></Parts>)");
    // The state set on the context decides which handler name the warnings carry.
    const struct {
        int32_t State;
        const char* Handler;
    } cases[] = {{ContextState::Construct, "OnConstruct"}, {ContextState::Modify, "OnModify"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Handler);
        context->SetState(c.State);
        platform.Trace().Clear();

        EXPECT_TRUE(Read(*NewLabel(), text));

        Texts warnings;
        for (const auto& warning : platform.Trace().Warnings()) warnings.push_back(warning.Text);
        const std::string handler = std::string("XML_IO::") + c.Handler;
        // N2 has no client id, and the warning then ends with an empty one: "ClientId = )".
        EXPECT_EQ(warnings, (Texts{handler + "(not applied: ServerId = N1, ClientId = C1)",
                                   handler + "(not applied: ServerId = N2, ClientId = )"}));
        EXPECT_TRUE(platform.Trace().Errors().empty());
    }
}

// Counts the engine calls of a good read, then repeats the read once per call with that call
// failing. A half-written attribute set would be taken for a complete one later, so after each
// round the set must have its full list of names or not be there.
TEST_F(LabelStateTest, WhicheverCallOfTheReadFailsTheLabelKeepsItsSymbolsBehaviourWholeOrNone) {
    const auto behaviour = [](const std::shared_ptr<IRuzObject>& object) {
        std::vector<std::string> names;
        // An absent set gives an empty list, which is the "none" of the comparison below.
        if (!object->IsAttributeSetPresent(HXCnst::kSymbolBehaviourSet)) return names;
        const auto set = object->AttributeSets()->Item(HXCnst::kSymbolBehaviourSet);
        for (int32_t position = 1; position <= set->Count(); ++position) names.push_back(set->Item(position)->Name());
        return names;
    };
    const std::string text = Element("<Label/>");
    ASSERT_TRUE(Read(*NewLabel(), text));  // the first read finds the library: the later ones make the same calls
    const auto dryRun = NewLabel();
    engine->Calls().StartMemberLog();
    ASSERT_TRUE(Read(*dryRun, text));
    // The number of calls bounds the loop, so a read that comes to make more calls is covered
    // without a change here.
    const size_t calls = engine->Calls().MemberLog().size();
    const auto whole = behaviour(dryRun->RUZobject());
    // Guards the comparison: with an empty list here, a read that kept nothing at all would pass.
    ASSERT_EQ(whole.size(), 6u);
    for (size_t k = 1; k <= calls; ++k) {
        const auto item = NewLabel();
        engine->Calls().FailCall(static_cast<int64_t>(k));
        // The result is ignored on purpose, since the read may survive some failures and not
        // others; what the label keeps is the point.
        Read(*item, text);
        // Disarmed before looking, because reading the attribute set makes engine calls as well.
        engine->Calls().Disarm();
        const auto kept = behaviour(item->RUZobject());
        // The log counts from 0 and the calls from 1, hence k - 1 to name the call that failed.
        EXPECT_TRUE(kept.empty() || kept == whole) << "call " << k << " (" << engine->Calls().MemberLog()[k - 1] << ")";
    }
}

TEST_F(LabelStateTest, ALabelWithContentIsGluedAgainAndKeepsOneSymbol) {
    const auto item = NewLabel();
    ASSERT_TRUE(Read(*item, Element("<Label/>")));
    const auto object = std::dynamic_pointer_cast<EngineSmartLabel>(item->RUZobject());
    // Moves the kind away from the 3 that a new glue gets. If the second read made the glue anew,
    // the 3 would be back.
    object->SetGlueKind(0);

    EXPECT_TRUE(Read(*item, Element(R"(<Label Frame="F2"/>)")));

    EXPECT_EQ(object->Glue().GlueKind, 0);  // a glue changed, not made anew
    // The second read replaces the symbol it placed before; adding it would give 2.
    EXPECT_EQ(SymbolsIn(object), 1);
    EXPECT_EQ(item->Frame(), "F2");
}

// The server repeats what it changed only: the rest of each field stays in the boxes the label
// shows, and so in what the label writes next.
TEST_F(LabelStateTest, AServerChangeKeepsEveryFieldValueTypeUnitAndFlagItDoesNotRepeat) {
    const std::string served = R"(<Label><Field Id="TagNumber" DataType="String" Value="P-101" Locked="True")"
                               R"( Secure="True" Hold="True" HoldId="7"/><UnitsField Id="DesignFlowUnits" Value="l/s"/>)"
                               R"(</Label>)";
    // The first case changes a value and stays at 30. The second repeats no field and moves the
    // label to 50, so the values must survive the placing of the symbol.
    const struct {
        const char* What;
        std::string Label;
        const char* X;
        const char* Tag;
    } cases[] = {
        {"one field", R"(<Label><Field Id="TagNumber" Value="P-102"/></Label>)", "30", "P-102"},
        {"no fields, moved", "<Label/>", "50", "P-101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto item = NewLabel();
        ASSERT_TRUE(Read(*item, Element(served)));
        // Sends the change to the label just read in full; what it leaves out has to come from the
        // boxes as they were before the symbol was placed again.
        ASSERT_TRUE(Read(*item, Element(c.Label, "", c.X)));

        const auto boxes = Boxes(item->RUZobject());
        ASSERT_EQ(boxes.size(), 2u);
        // Searched for and not compared whole, because the field is held and the box may show a
        // mark beside the value.
        EXPECT_NE(RuzAs<IRuzTextBox>(boxes[0])->Text().find(c.Tag), std::string::npos);
        EXPECT_EQ(RuzAs<IRuzTextBox>(boxes[1])->Text(), "l/s");
        const auto moved = NewLabel();  // where a label read afresh at the same place shows its boxes
        ASSERT_TRUE(Read(*moved, Element("<Label/>", "", c.X)));
        // The upper corner is shared by both Range calls and is not compared: its size depends on
        // the text, which differs between the two labels.
        double x = 0, y = 0, xMax = 0, yMax = 0, freshX = 0, freshY = 0;
        RuzAs<IRuzGraphic>(boxes[0])->Range(x, y, xMax, yMax);
        RuzAs<IRuzGraphic>(Boxes(moved->RUZobject())[0])->Range(freshX, freshY, xMax, yMax);
        // Exact equality is meant: both positions come from the same placing at the same shift.
        EXPECT_EQ(x, freshX);
        EXPECT_EQ(y, freshY);

        item->SetIncludeFieldsInWriteState(true);
        const pugi::xml_node label = Written(*item).child("SubClass").child("Label");
        // Type, lock, security and hold come from the first message and the value from the last
        // one that gave it: P-102 in the first case, P-101 in the second.
        EXPECT_EQ(XmlText(label.child("Field")),
                  std::string(R"(<Field Id="TagNumber" DataType="String" Value=")") + c.Tag +
                      R"(" Locked="True" Secure="True" Hold="True" HoldId="7"/>)");
        EXPECT_EQ(XmlText(label.child("UnitsField")), R"(<UnitsField Id="DesignFlowUnits" Value="l/s"/>)");
    }
    for (const auto& e : platform.Trace().Errors()) ADD_FAILURE() << e.Context << ": " << e.Message;
}

TEST_F(LabelStateTest, AMissingPartOfTheElementIsReportedAndNothingOfTheLabelIsRead) {
    // Each text lacks the one element it is named after and is otherwise complete enough to reach
    // that check.
    const struct {
        const char* Missing;
        std::string Text;
    } cases[] = {
        {"Primitive",
         R"(<AnnotationElement ServerReference="LB9"><SubClass><Label Frame="F9"/></SubClass></AnnotationElement>)"},
        {"SubClass",
         R"(<AnnotationElement ServerReference="LB9"><Primitive><SmartLabel SymbolReference="X"/></Primitive></AnnotationElement>)"},
        {"SmartLabel",
         R"(<AnnotationElement ServerReference="LB9"><Primitive/><SubClass><Label Frame="F9"/></SubClass></AnnotationElement>)"},
        {"Label",
         R"(<AnnotationElement ServerReference="LB9"><Primitive><SmartLabel SymbolReference="X"/></Primitive><SubClass/></AnnotationElement>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Missing);
        platform.Trace().Clear();
        const auto item = NewLabel();
        // A name set beforehand shows whether the read wrote to the label before it had found the
        // missing element.
        item->SetName("Kept.sym");

        EXPECT_FALSE(Read(*item, c.Text));

        EXPECT_EQ(item->Name(), "Kept.sym");
        // Three of the texts lack something other than the label's fields or say F9; an empty
        // frame shows that nothing was taken over early.
        EXPECT_EQ(item->Frame(), "");
        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), 1u);
        // The source of this report is a single space, not empty text.
        EXPECT_EQ(errors[0].Source, " ");
        EXPECT_EQ(errors[0].Message, "Cannot locate " + std::string(c.Missing) + " node in XML");
        EXPECT_EQ(errors[0].Context, "HXLabelProxy::ReadState");
    }
}

TEST_F(LabelStateTest, TheEditableFlagReadsAsTheSettingsDoTheConnectableOneStrictly) {
    const auto item = NewLabel();
    // Set to true first, so that the false below must come from the read and is not just the
    // starting value.
    item->SetThisDocumentOnly(true);
    // The editable flag takes "yes" as true, while the connectable one is given "0", which it
    // reads as false.
    ASSERT_TRUE(Read(*item, Element("<Label/>", R"( IsRepresentedObjEditable="yes" IsRepresentedObjConnectable="0")")));
    EXPECT_TRUE(item->IsRepresentedObjEditable());
    EXPECT_FALSE(item->IsRepresentedObjConnectable());
    EXPECT_FALSE(item->ThisDocumentOnly());

    // The same "yes" on the connectable flag cannot be converted and ends the whole read.
    EXPECT_FALSE(Read(*item, Element("<Label/>", R"( IsRepresentedObjConnectable="yes")")));
    // The trailing space belongs to the context and sets it apart from the one reported for a
    // missing element.
    EXPECT_EQ(ErrorContexts(platform.Trace()), Texts{"HXLabelProxy::ReadState "});
}

TEST_F(LabelStateTest, ASymbolFoundNowhereEndsTheReadWithConstraintsOnAgain) {
    const auto item = NewLabel();
    const std::string text = Element("<Label/>");
    // 14 is the length of Labels\Tag.sym, so the whole reference is exchanged and the rest of the
    // text stays.
    const std::string missing = std::string(text).replace(text.find(R"(Labels\Tag.sym)"), 14, R"(Labels\Gone.sym)");

    EXPECT_FALSE(Read(*item, missing));

    // The user is shown a message as well; the trace alone would not tell them.
    EXPECT_FALSE(platform.UserInterface().Messages().empty());
    const auto errors = platform.Trace().Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().Context, "LoadLabelFromSymbolFile");
    EXPECT_EQ(errors.back().Number, 9999);
    EXPECT_EQ(errors.back().Source, "HXLabelProxy");
    EXPECT_EQ(errors.back().Message, R"(Failed to find symbol Labels\Gone.sym)");
    // A read that left constraint calculation off would affect the whole drawing, not just this
    // label, so it must be on after a failure too.
    EXPECT_TRUE(document->ConstraintCalculation());
}

TEST_F(LabelStateTest, ASymbolFileThatGivesNoSymbolIsReportedByName) {
    const auto item = NewLabel();
    const std::string text = Element("<Label/>");
    WriteSymbolFile("Labels/Notes.sym", "Notes on the labels of the plant.\n");
    WriteSymbolFile("Labels/Huge.sym", kTagLabel);
    // Starts as the valid symbol text and is stretched to 2^30 bytes, so it is the size and not
    // the beginning of the file that makes loading fail.
    std::filesystem::resize_file(platform.Scratch() / "drives" / "C" / "Symbols" / "Labels" / "Huge.sym", int64_t{1} << 30);
    for (const char* name : {"Notes.sym", "Huge.sym"}) {
        SCOPED_TRACE(name);
        platform.Trace().Clear();
        // 7 is the length of Tag.sym; the folder in front of it stays.
        EXPECT_FALSE(Read(*item, std::string(text).replace(text.find("Tag.sym"), 7, name)));

        const auto errors = platform.Trace().Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back().Context, "LoadLabelFromSymbolFile");
        // The message names the full path in the library, where the element held a relative one.
        EXPECT_EQ(errors.back().Message, "1: Cannot load symbol, possibly symbol does not exist or is corrupted  file: "
                                         "C:\\Symbols\\Labels\\" + std::string(name));
        EXPECT_TRUE(document->ConstraintCalculation());
    }
}

TEST_F(LabelStateTest, ABadCheckNumberAfterTheSymbolIsPassedOverAndTheRestApplied) {
    const auto item = NewLabel();
    // "abc" is no number. The symbol is already placed at that point, so the read goes on to the
    // category and the fields.
    EXPECT_TRUE(
        Read(*item, Element(R"(<Label CheckNum="abc"><UnitsField Id="DesignFlowUnits" Value="l/s"/></Label>)")));
    EXPECT_EQ(item->Category(), "Tags");
    EXPECT_EQ(RuzAs<IRuzTextBox>(Boxes(item->RUZobject())[1])->Text(), "l/s");
}

TEST_F(LabelStateTest, ReadFieldsConvertsTypedValuesSkipsUnknownIdsAndJoinsValueLists) {
    const auto item = NewLabel();
    // An unknown id is reported and skipped, and the read still succeeds.
    ASSERT_TRUE(Read(*item, Element(R"(<Label><Field Id="Nothing" Value="1"/></Label>)")));
    EXPECT_TRUE(item->ServerRequiresDefinition());  // no field found: the server still needs the definition
    EXPECT_EQ(ErrorContexts(platform.Trace()), Texts{"HXLabelProxy.FindField"});

    platform.Trace().Clear();
    // A value list with a blank item: the second has just a space as its text, so its Value
    // attribute is used. A, V and B are joined with line breaks to "A\r\nV\r\nB".
    ASSERT_TRUE(Read(*item, Element(R"(<Label><Field Id="TagNumber" DataType="String" Value="2.5">)"
                                    R"(<Item>A</Item><Item Value="V"> </Item><Item>B</Item></Field></Label>)")));
    const auto field = platform.Components().CreateLabelValueField();
    ASSERT_TRUE(field->Attach(Boxes(item->RUZobject())[0]));
    // The type is String, so "2.5" stays text and does not become the number 2.5.
    EXPECT_EQ(field->Value(), Variant(std::string("2.5")));  // a text is taken as it stands
    EXPECT_EQ(std::dynamic_pointer_cast<LabelValueField>(field)->Told().ValueList, "A\r\nV\r\nB");
    EXPECT_EQ(field->ValuePrefix(), "");
    EXPECT_FALSE(item->ServerRequiresDefinition());

    const struct {
        const char* Field;
        // The second case has no Value attribute: a typed field sent without one becomes null and
        // does not keep the 2.5 of the round before.
        Variant Value;
    } values[] = {{R"(<Field Id="TagNumber" DataType="Real" Value="2.5"/>)", Variant(2.5)},
                  {R"(<Field Id="TagNumber" DataType="Real"/>)", Variant::Null()}};
    for (const auto& c : values) {
        SCOPED_TRACE(c.Field);
        ASSERT_TRUE(Read(*item, Element(std::string("<Label>") + c.Field + "</Label>")));
        ASSERT_TRUE(field->Attach(Boxes(item->RUZobject())[0]));  // the label's symbol was placed anew
        EXPECT_EQ(field->Value(), c.Value);
        // 5 is the number a field keeps for the type named Real, with or without a value.
        EXPECT_EQ(field->DataType(), 5);
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// What the formatter cannot read as the number a field's type says is the type error: the field
// keeps its type and value, and the rest of the field and of the label still applies.
TEST_F(LabelStateTest, ANumberFieldGivenTextIsATypeMismatchAndKeepsItsValue) {
    const auto item = NewLabel();
    // Gives the field a type and a value that the refused messages below must leave alone.
    ASSERT_TRUE(Read(*item, Element(R"(<Label><Field Id="TagNumber" DataType="Real" Value="2.5"/></Label>)")));
    // The last case is a number but not a whole one: it is refused as an integer and not rounded.
    const struct {
        const char* Type;
        const char* Value;
    } refused[] = {{"Real", "abc"}, {"Integer", "abc"}, {"Integer", "1.5"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.Type) + " " + c.Value);
        platform.Trace().Clear();
        // Locked and the units field stand after the bad value, so they show that the read went on
        // past it.
        ASSERT_TRUE(Read(*item, Element(std::string(R"(<Label><Field Id="TagNumber" DataType=")") + c.Type +
                                        R"(" Value=")" + c.Value +
                                        R"(" Locked="True"/><UnitsField Id="DesignFlowUnits" Value="l/s"/>)"
                                        R"(</Label>)")));
        const auto field = platform.Components().CreateLabelValueField();
        ASSERT_TRUE(field->Attach(Boxes(item->RUZobject())[0]));
        EXPECT_EQ(field->Value(), Variant(2.5));
        // Still Real, even where the message asked for Integer: the type is not changed when its
        // value is refused.
        EXPECT_EQ(field->DataType(), 5);
        EXPECT_TRUE(field->Locked());
        EXPECT_EQ(RuzAs<IRuzTextBox>(Boxes(item->RUZobject())[1])->Text(), "l/s");
        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), 1u);
        // 13 is the number of the type mismatch error.
        EXPECT_EQ(errors[0].Number, 13);
        EXPECT_EQ(errors[0].Context, "HXLabelProxy::ReadFields");
    }
}

// An undefined value is written as empty text, whatever the field's type: read back, with the
// type or without it, it is no value again, and no error.
TEST_F(LabelStateTest, AnEmptyValueReadsAsNoneWhateverTheFieldsType) {
    const struct {
        const char* Type;
        const char* Value;
    } types[] = {{"Real", "2.5"}, {"Integer", "3"}, {"Date", "45000"}, {"Boolean", "True"}, {"String", "P-1"}};
    for (const auto& c : types) {
        // The second message either repeats the type or leaves it out, in which case the type
        // stored by the first message decides how the empty text is read.
        for (const bool typed : {true, false}) {
            SCOPED_TRACE(std::string(c.Type) + (typed ? " given" : " the field's own"));
            // A new label in each round, so that no type or value is left from the round before.
            const auto item = NewLabel();
            const std::string type = std::string(R"( DataType=")") + c.Type + R"(")";
            ASSERT_TRUE(Read(*item, Element(R"(<Label><Field Id="TagNumber")" + type + R"( Value=")" + c.Value +
                                            R"("/></Label>)")));
            // The first read gave the field a real value, so a null afterwards is the work of this
            // message.
            ASSERT_TRUE(Read(*item, Element(R"(<Label><Field Id="TagNumber")" + (typed ? type : "") +
                                            R"( Value=""/></Label>)")));

            const auto field = platform.Components().CreateLabelValueField();
            ASSERT_TRUE(field->Attach(Boxes(item->RUZobject())[0]));
            // For text, empty is a value of its own and differs from null; for the other types it
            // means there is no value.
            if (std::string(c.Type) == "String")
                EXPECT_EQ(field->Value(), Variant(std::string()));  // a text is taken as it stands
            else
                EXPECT_TRUE(field->Value().IsNull()) << field->Value().ToText();
            item->SetIncludeFieldsInWriteState(true);
            // Comparing with a std::string compares the characters; two plain character pointers
            // would be compared by address.
            EXPECT_EQ(Written(*item).child("SubClass").child("Label").child("Field").attribute("Value").value(),
                      std::string());
            // The trace is not cleared between rounds, so this covers the rounds before as well.
            EXPECT_EQ(ErrorContexts(platform.Trace()), Texts{});
        }
    }
}

}  // namespace
