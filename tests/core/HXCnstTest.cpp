#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "core/HXCnst.h"
#include "core/OperationLookups.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace HXCnst;

const std::string kFreshDocumentSet =
    "DiagramId:8=Empty DiagramName:8=Empty DiagramType:8=Empty DocumentSetId:8=Empty SchematicId:8=Empty "
    "ClientId:8=Empty DocumentStatus:8=Empty DocumentCase:3=Empty ReadOnly:11=Empty IgnoreBeforeSave:11=False "
    "Privileges:3=Empty UndoSize:3=0 UndoObject:8195=[0: 0] UndoOperation:8195=[0: 0] UndoValue:8197=[0: 0] "
    "UndoOriginX:8197=[0: 0] UndoOriginY:8197=[0: 0] UndoData:8=Empty ComparedDiagramId:8=Empty";

// What the upgrade appends to a set that has only the first seven attributes.
const std::string kUpgradedTail =
    "DocumentCase:3=Empty IgnoreBeforeSave:11=False Privileges:3=Empty UndoSize:3=0 UndoObject:8195=[0: 0] "
    "UndoOperation:8195=[0: 0] UndoValue:8197=[0: 0] UndoOriginX:8197=[0: 0] UndoOriginY:8197=[0: 0] UndoData:8=Empty "
    "ComparedDiagramId:8=Empty";

class HXCnstTest : public EngineFixture {
protected:
    std::string SetText(const std::shared_ptr<IRuzObject>& object, const std::string& setName) {
        return RenderAttributeSet(*object->AttributeSets()->Item(setName));
    }
    // An "HXDocument" as the first drawings wrote it: the first seven attributes, with values.
    std::shared_ptr<IRuzAttributeSet> OldDocumentSet() {
        auto set = document->AttributeSets()->Add(kDocumentSet);
        for (const char* name : {"DiagramId", "DiagramName", "DiagramType", "DocumentSetId", "SchematicId", "ClientId",
                                 "DocumentStatus"})
            set->Add(name, VariantType::String)->SetValue(std::string("old ") + name);
        return set;
    }
};

struct DefineCase {
    const char* setName;
    std::shared_ptr<IRuzAttributeSet> (*define)(const std::shared_ptr<IRuzObject>&);
    const char* attributes;
};

void PrintTo(const DefineCase& c, std::ostream* out) { *out << c.setName; }

class DefineWhenAbsentTest : public HXCnstTest, public ::testing::WithParamInterface<DefineCase> {};

TEST_P(DefineWhenAbsentTest, DefinesTheSetInSchemaOrderOnceOnly) {
    const DefineCase& c = GetParam();
    auto set = c.define(line);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Name(), c.setName);
    EXPECT_EQ(RenderAttributeSet(*set), c.attributes);

    EXPECT_EQ(c.define(line), nullptr);
    EXPECT_EQ(SetText(line, c.setName), c.attributes);
    EXPECT_EQ(line->AttributeSets()->Count(), 1);
    EXPECT_TRUE(platform.Trace().Records().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sets, DefineWhenAbsentTest,
    ::testing::Values(
        DefineCase{"HXAnnotationItem", CreateAnnotationItemAttributeSet,
                   "ProxyType:3=Empty ServerId:8=Empty ServerLocation:8=Empty Category:8=Empty Type:8=Empty "
                   "AuxData:8=Empty IgnoreModify:11=False MarkUp:11=False IsRepresentedObjEditable:11=True "
                   "IsRepresentedObjConnectable:11=True UndoModify:11=False"},
        DefineCase{"HXPresentedObject", CreatePresentedObjectAttributeSet,
                   "ClientId:8=Empty Data:8=Empty Name:8=Empty ServerId:8=Empty Type:8=Empty DefaultSymbol:8=Empty "
                   "ServerLocation:8=Empty DisplayName:8=Empty StartLink:8=Empty EndLink:8=Empty StartAngle:8=Empty "
                   "EndAngle:8=Empty Connections:8=Empty Preceded:8=Empty Succeeded:8=Empty MapReference:8=Empty "
                   "MapSymbol:8=Empty StartPosition:8=Empty EndPosition:8=Empty"},
        DefineCase{"HXLabel", CreateLabelAttributeSet,
                   "Name:8=Empty CheckNum:8=Empty ServerRequiresDefinition:11=Empty Frame:8=Empty ProcessCase:8=Empty"},
        DefineCase{"HXConnFeature", CreateConnFeatureAttributeSet,
                   "DefinitionIndex:3=Empty DefinitionName:8=Empty ConnectorReference:3=Empty ConnectorSide:8=Empty"},
        DefineCase{"HXConnFeatureDef", CreateConnFeatureDefAttributeSet, "Name:8=Empty"},
        DefineCase{"HXArrow", CreateArrowAttributeSet, "Orientation:3=4"},
        DefineCase{"HXDocument", CreateDocumentAttributeSet, kFreshDocumentSet.c_str()}));

TEST_F(HXCnstTest, UpgradesAnOldDocumentSetInPlaceKeepingItsValues) {
    OldDocumentSet();
    EXPECT_EQ(CreateDocumentAttributeSet(document), nullptr);
    EXPECT_EQ(SetText(document, kDocumentSet),
              "DiagramId:8=\"old DiagramId\" DiagramName:8=\"old DiagramName\" DiagramType:8=\"old DiagramType\" "
              "DocumentSetId:8=\"old DocumentSetId\" SchematicId:8=\"old SchematicId\" ClientId:8=\"old ClientId\" "
              "DocumentStatus:8=\"old DocumentStatus\" " +
                  kUpgradedTail);
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(HXCnstTest, TheUpgradeLeavesAttributesAlreadyThereAsTheyAre) {
    auto set = OldDocumentSet();
    set->Add("UndoSize", VariantType::Int32)->SetValue(12);
    set->Add("IgnoreBeforeSave", VariantType::Boolean)->SetValue(true);
    CreateDocumentAttributeSet(document);
    EXPECT_EQ(set->Count(), 18);
    EXPECT_EQ(set->Item(8)->Name(), "UndoSize");
    EXPECT_EQ(set->Item("UndoSize")->Value(), Variant(12));
    EXPECT_EQ(set->Item("IgnoreBeforeSave")->Value(), Variant(true));
    EXPECT_EQ(set->Item(10)->Name(), "DocumentCase");
}

TEST_F(HXCnstTest, TheUpgradeGoesOnPastAnAttributeThatFailsToDefine) {
    OldDocumentSet();
    // IsAttributeSetPresent, AttributeSets, Item, the old set's seven names asked by position (its
    // Count, then Item and Name of each), then the Add of DocumentCase.
    engine->Calls().FailCall(19);
    EXPECT_EQ(CreateDocumentAttributeSet(document), nullptr);
    EXPECT_EQ(engine->Calls().FailuresInjected(), 1);
    auto set = document->AttributeSets()->Item(kDocumentSet);
    EXPECT_EQ(set->Count(), 17);
    EXPECT_EQ(set->Item(8)->Name(), "IgnoreBeforeSave");
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(HXCnstTest, AFailedFirstDocumentDefinitionIsReported) {
    engine->Calls().FailCall(3);  // the Add of the set
    EXPECT_EQ(CreateDocumentAttributeSet(document), nullptr);
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "CreateDocumentAttributeSet");
    EXPECT_EQ(platform.Trace().Errors()[0].Number, kEngineCallFailed);
    EXPECT_FALSE(document->IsAttributeSetPresent(kDocumentSet));
}

// A half-defined set would lack attributes that every reader expects, and would never be completed,
// since a present set is not defined again: it goes, and the next definition makes it whole.
TEST_F(HXCnstTest, OtherDefinitionsStopSilentlyAndLeaveNoPartlyDefinedSet) {
    engine->Calls().FailCall(6);  // the third attribute
    EXPECT_EQ(CreateAnnotationItemAttributeSet(line), nullptr);
    EXPECT_FALSE(line->IsAttributeSetPresent(kAnnotationItemSet));
    EXPECT_NE(CreateAnnotationItemAttributeSet(line), nullptr);
    EXPECT_EQ(GetAttributeSet(line, kAnnotationItemSet)->Count(), 11);
    EXPECT_EQ(CreateLabelAttributeSet(nullptr), nullptr);
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(HXCnstTest, GetAttributeSetGivesThePresentSetOrNothing) {
    auto defined = CreateArrowAttributeSet(line);
    EXPECT_EQ(GetAttributeSet(line, "hxarrow"), defined);
    EXPECT_EQ(GetAttributeSet(line, kLabelSet), nullptr);
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(HXCnstTest, GetAttributeSetReportsAFailureWithTheObjectsKind) {
    struct Case {
        std::shared_ptr<IRuzObject> object;
        bool failEngine;
        int32_t number;
        std::string message;
    };
    auto deleted = sheet->Add(ruzSymbol2d);
    deleted->Delete();
    const Case cases[] = {
        {nullptr, false, 91,
         "Object variable or With block variable not set RUZ Primitive was missing! Attribute Set name was HXLabel"},
        {pump, true, kEngineCallFailed,
         "Automation error: IsAttributeSetPresent failed RUZ Primitive is of type : 1906059870 Attribute Set name "
         "was HXLabel"},
        // The kind of a deleted object cannot be read either; the report goes out without it.
        {deleted, false, kEngineCallFailed,
         "Automation error: IsAttributeSetPresent called on a deleted object RUZ Primitive is of type :  Attribute "
         "Set name was HXLabel"},
    };
    for (const auto& c : cases) {
        platform.Trace().Clear();
        if (c.failEngine) engine->Calls().FailCall(1);
        EXPECT_EQ(GetAttributeSet(c.object, kLabelSet), nullptr);
        ASSERT_EQ(platform.Trace().Errors().size(), 1u);
        const TraceRecord report = platform.Trace().Errors()[0];
        EXPECT_EQ(report.Context, "GetAttributeSet");
        EXPECT_EQ(report.Number, c.number);
        EXPECT_EQ(report.Message, c.message);
        EXPECT_EQ(report.Level, 48);
    }
}

TEST_F(HXCnstTest, IgnoreModifyIsReadAndWrittenOnlyWhereTheItemSetIs) {
    SetIgnoreModify(line, true);
    EXPECT_FALSE(line->IsAttributeSetPresent(kAnnotationItemSet));
    EXPECT_FALSE(GetIgnoreModify(line));
    EXPECT_FALSE(GetIgnoreModify(nullptr));
    SetIgnoreModify(nullptr, true);

    CreateAnnotationItemAttributeSet(pump);
    EXPECT_FALSE(GetIgnoreModify(pump));
    SetIgnoreModify(pump, true);
    EXPECT_TRUE(GetIgnoreModify(pump));
    EXPECT_EQ(GetAttributeSet(pump, kAnnotationItemSet)->Item("IgnoreModify")->Value(), Variant(true));

    engine->Calls().FailCall(1, EngineCalls::Mode::FromThenOn);
    EXPECT_FALSE(GetIgnoreModify(pump));
    engine->Calls().Disarm();
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(HXCnstTest, EachRemoveTakesOffItsOwnSetAndIgnoresAnAbsentOne) {
    const struct {
        void (*remove)(const std::shared_ptr<IRuzObject>&);
        const char* setName;
    } removes[] = {
        {RemovePresentedObjectAttributeSet, "HXPresentedObject"},
        {RemoveAnnotationItemAttributeSet, "HXAnnotationItem"},
        {RemoveConnectorAttributeSet, "HXConnector"},
        {RemoveEquipmentAnnotationAttributeSet, "HXEquipmentAnnotation"},
        {RemoveDocumentAttributeSet, "HXDocument"},
        {RemoveLabelAttributeSet, "HXLabel"},
        {RemoveArrowAttributeSet, "HXArrow"},
    };
    for (const auto& r : removes) line->AttributeSets()->Add(r.setName);
    line->AttributeSets()->Add("_SmartText");
    int32_t left = line->AttributeSets()->Count();
    for (const auto& r : removes) {
        r.remove(line);
        EXPECT_FALSE(line->IsAttributeSetPresent(r.setName));
        EXPECT_EQ(line->AttributeSets()->Count(), --left) << r.setName;
        r.remove(line);
        r.remove(nullptr);
    }
    EXPECT_TRUE(line->IsAttributeSetPresent("_SmartText"));
    EXPECT_TRUE(platform.Trace().Records().empty());
}

}  // namespace

// A set the operation added itself is known whole: an attribute it never added is absent without
// asking the engine, one it added is found. The connect angles are copied past HXCnst and are asked.
TEST_F(HXCnstTest, WithinAnOperationASetItAddedIsKnownWhole) {
    OperationLookups::Scope operation;
    const auto own = AddAttributeSet(line, kConnectorSet);
    const auto angles = AddConnectAnglesSet(pump);
    angles->Add("Angle1", VariantType::Double);
    const int64_t before = engine->Calls().Count();

    EXPECT_EQ(FindAttribute(own, "ConnectionID"), nullptr);
    EXPECT_EQ(engine->Calls().Count(), before);
    const auto added = AttributeAddedWhenMissing(own, "ConnectionID", VariantType::String);
    EXPECT_EQ(FindAttribute(own, "connectionid"), added);
    EXPECT_NE(FindAttribute(angles, "Angle1"), nullptr);
    // The Add, and the angles' set read by position for the angle: its Count, the Item and its Name.
    EXPECT_EQ(engine->Calls().Count(), before + 4);
}

namespace {

// The editor's set, counting the names it was asked for and lacks: each such lookup fails in the
// editor, and a failure costs many times a call.
class MissCountingSet : public IRuzAttributeSet {
public:
    explicit MissCountingSet(std::shared_ptr<IRuzAttributeSet> set) : set_(std::move(set)) {}
    std::string Name() override { return set_->Name(); }
    int32_t Count() override { return set_->Count(); }
    std::shared_ptr<IRuzAttribute> Add(const std::string& name, VariantType type) override { return set_->Add(name, type); }
    std::shared_ptr<IRuzAttribute> Item(const std::string& name) override {
        try {
            return set_->Item(name);
        } catch (const AutomationError&) {
            ++Misses;
            throw;
        }
    }
    std::shared_ptr<IRuzAttribute> Item(int32_t position) override { return set_->Item(position); }

    int Misses = 0;

private:
    std::shared_ptr<IRuzAttributeSet> set_;
};

}  // namespace

// Sets an item had before the operation: one defined by today's table that has since gained a
// label's attribute, and one of an older, shorter table that has gained a loose reference. No lookup
// of an attribute past the table asks either for a name it lacks, and after the first none asks
// the engine at all.
TEST_F(HXCnstTest, WithinAnOperationNoLookupPastTheTableAsksASetForANameItLacks) {
    CreateAnnotationItemAttributeSet(line);
    line->AttributeSets()->Item(kAnnotationItemSet)->Add("ThisDocumentOnly", VariantType::Boolean);
    const auto older = text->AttributeSets()->Add(kAnnotationItemSet);
    older->Add("ProxyType", VariantType::Int32);
    older->Add("ServerId", VariantType::String);
    older->Add(kLooseOwner, VariantType::String)->SetValue(Variant(std::string("<AssemblyReference/>")));
    OperationLookups::Scope operation;

    for (const auto& [object, owner] : {std::pair{line, ""}, std::pair{text, "<AssemblyReference/>"}}) {
        const auto set = std::make_shared<MissCountingSet>(object->AttributeSets()->Item(kAnnotationItemSet));
        OperationLookups::KeepSet(object, kAnnotationItemSet, set);  // as FindAttributeSet finds it
        EXPECT_EQ(ReadOptionalText(set, kLooseOwner), owner);
        WriteOptionalText(set, kLooseStart, "");
        const int64_t before = engine->Calls().Count();
        EXPECT_EQ(FindAttribute(set, kLooseEnd), nullptr);
        EXPECT_EQ(FindAttribute(set, kLooseStart), nullptr) << "clearing what was never there added it";
        EXPECT_EQ(FindAttribute(set, "thisdocumentonly") != nullptr, object == line);
        EXPECT_EQ(engine->Calls().Count(), before);
        EXPECT_NE(FindAttribute(set, "ServerId"), nullptr);
        WriteOptionalText(set, kLooseEnd, "1014");
        EXPECT_EQ(ReadOptionalText(set, kLooseEnd), "1014");
        EXPECT_EQ(set->Misses, 0);
    }
}

// An operation as large as a message of many items, then small ones: each sees only its own finds.
TEST_F(HXCnstTest, EachOperationStartsKnowingNothing) {
    std::vector<std::shared_ptr<IRuzObject>> lines;
    {
        OperationLookups::Scope large;
        for (int i = 0; i < 3000; ++i) {
            lines.push_back(sheet->Add(ruzLine2d));
            CreateArrowAttributeSet(lines.back());
        }
        EXPECT_NE(FindAttributeSet(lines[1234], kArrowSet), nullptr);
    }
    for (int i = 0; i < 3; ++i) {
        OperationLookups::Scope small;
        EXPECT_FALSE(OperationLookups::KnownSet(*lines[1234], kArrowSet).has_value());
        RemoveSet(lines[i], kArrowSet);
        EXPECT_EQ(FindAttributeSet(lines[i], kArrowSet), nullptr);
        EXPECT_NE(FindAttributeSet(lines[i + 1], kArrowSet), nullptr);
    }
}

namespace {

// The item set as the operation sees it through HXCnst: "name=value" for each of `names` it finds.
std::string ItemSetThroughLookups(const std::shared_ptr<IRuzObject>& object, const std::vector<std::string>& names) {
    const auto set = FindAttributeSet(object, kAnnotationItemSet);
    if (!set) return "no set";
    std::string out;
    for (const auto& name : names)
        if (FindAttribute(set, name)) out += name + "=" + ReadValue(set, name).ToText() + " ";
    return out;
}

// The same, asked of the engine past the lookups.
std::string ItemSetOnEngine(const std::shared_ptr<IRuzObject>& object, const std::vector<std::string>& names) {
    if (!object->IsAttributeSetPresent(kAnnotationItemSet)) return "no set";
    auto& set = *object->AttributeSets()->Item(kAnnotationItemSet);
    std::string out;
    for (const auto& name : names)
        if (const auto attribute = FindAttribute(set, name)) out += name + "=" + attribute->Value().ToText() + " ";
    return out;
}

}  // namespace

// The item set failed at IgnoreModify's initial value and its removal failed too: the set stays with
// IgnoreModify, and the rest of the operation must find it rather than take it as absent and add it
// again.
TEST_F(HXCnstTest, AnAttributeWhoseInitialValueFailedIsFoundWhenTheHalfSetStays) {
    OperationLookups::Scope operation;
    // IsAttributeSetPresent, AttributeSets, its Add, six attributes without a value, IgnoreModify's
    // Add, then its value.
    engine->Calls().FailCall(11, EngineCalls::Mode::FromThenOn);
    EXPECT_EQ(CreateAnnotationItemAttributeSet(line), nullptr);
    engine->Calls().Disarm();
    ASSERT_TRUE(line->IsAttributeSetPresent(kAnnotationItemSet)) << "the removal did not fail";

    const auto set = FindAttributeSet(line, kAnnotationItemSet);
    ASSERT_NE(set, nullptr);
    const auto found = FindAttribute(set, "IgnoreModify");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(AttributeAddedWhenMissing(set, "IgnoreModify", VariantType::Boolean), found);
    EXPECT_EQ(set->Count(), 7);
}

// Whichever call of a definition fails, once or from then on (the half set's removal failing too),
// what the operation then sees of the set, its attributes and their values is what the engine holds.
TEST_F(HXCnstTest, AFailedDefinitionLeavesTheLookupsAgreeingWithTheEngine) {
    engine->Calls().StartMemberLog();
    const auto whole = CreateAnnotationItemAttributeSet(pump);
    const std::vector<std::string> calls = engine->Calls().MemberLog();
    std::vector<std::string> names;
    for (int32_t position = 1; position <= whole->Count(); ++position) names.push_back(whole->Item(position)->Name());

    for (const auto mode : {EngineCalls::Mode::Once, EngineCalls::Mode::FromThenOn}) {
        for (size_t k = 1; k <= calls.size(); ++k) {
            SCOPED_TRACE(calls[k - 1] + " #" + std::to_string(k) + " failing" +
                         (mode == EngineCalls::Mode::Once ? " once" : " from then on"));
            const auto object = sheet->Add(ruzLine2d);
            OperationLookups::Scope operation;
            engine->Calls().FailCall(static_cast<int64_t>(k), mode);
            CreateAnnotationItemAttributeSet(object);
            engine->Calls().Disarm();
            EXPECT_EQ(ItemSetThroughLookups(object, names), ItemSetOnEngine(object, names));
        }
    }
}

// An engine call may fail after its effect: a set whose removal failed is asked for what it holds,
// not taken as the one the operation added.
TEST_F(HXCnstTest, ASetWhoseRemovalFailedIsNoLongerKnownWhole) {
    OperationLookups::Scope operation;
    const auto set = AddAttributeSet(line, kConnectorSet);
    set->Add("ConnectionID", VariantType::String);  // the effect of a call that reported a failure
    engine->Calls().FailCall(1);                     // the removal's AttributeSets
    RemoveConnectorAttributeSet(line);

    ASSERT_EQ(FindAttributeSet(line, kConnectorSet), set);
    EXPECT_NE(FindAttribute(set, "ConnectionID"), nullptr);
}
