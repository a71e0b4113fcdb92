/*
 * Drives the layer services over the fixture's sheet and checks the outcome in the engine's own
 * state: the layer an object ends on, the members of layer groups, the entries of the display
 * override table and the errors left in the trace. The name tests call static functions and need
 * no sheet. The rest share one sheet and one trace, so earlier calls in a test shape what later
 * ones find, and some tests clear the trace or table between steps. The last tests also count
 * engine calls, to show when a layer is looked up and when a kept one is used.
 */
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "app/CHXDwgApp.h"
#include "layers/CLayerSvcs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/TestItemProxy.h"

namespace {

// The drawing of EngineFixture with the application object published on the engine and its
// options loaded, and layer services over its sheet.
class CLayerSvcsTest : public EngineFixture {
protected:
    // The colour and width are set before Init receives the style; the same 0x808080 and 0.5 come
    // back in the override entry of the non-editable group.
    CLayerSvcsTest() {
        application->SetRUZApplication(engine);
        application->AppOptions().LoadOptions();
        engine->SetDbserver(application);
        style.SetColor(0x808080);
        style.SetWidth(0.5);
        layers.Init(sheet, style, true);
    }

    // Layer services as another request of the document would make them.
    CLayerSvcs LayersOfDocument(bool editable) {
        // Works on the same sheet and style as the fixture's own services, so what it changes
        // shows in the helpers below. Only the editable flag can differ.
        CLayerSvcs other;
        other.Init(sheet, style, editable);
        return other;
    }
    // Names come in the order of the sheet's list, with "Default" first, so comparisons also check
    // the order in which layers were made.
    std::vector<std::string> LayerNames() {
        std::vector<std::string> names;
        for (const auto& layer : sheet->LayerList().Items().Values()) names.push_back(layer->NameText());
        return names;
    }
    std::vector<std::string> GroupMembers(const std::string& group) {
        return sheet->LayerGroupList().Items().Item(group)->MemberNames();
    }
    const std::vector<EngineDisplayOverride>& Overrides() { return sheet->OverrideTable()->Entries(); }
    // In the entries expected here, kind 3 targets a layer and kind 5 a layer group. The result is
    // a filtered copy in table order.
    std::vector<EngineDisplayOverride> OverridesOfKind(int32_t kind) {
        std::vector<EngineDisplayOverride> entries;
        for (const auto& entry : Overrides())
            if (entry.Kind == kind) entries.push_back(entry);
        return entries;
    }
    // Counts for the document's first window only; collections of the engine start at 1.
    int32_t Repaints() { return document->WindowsList().Items().Item(1)->Repaints(); }
    // Tags the object as an item of the proxy type in the category, with the two flags.
    static void MakeItem(const std::shared_ptr<IRuzObject>& object, int32_t type, const std::string& category,
                         bool editable = true, bool connectable = true) {
        // The tag goes on first, then the category and both flags are written to the annotation
        // set. The flags matter when an item is sent back to its category: which of the two
        // decides depends on its proxy type.
        TestItemProxy::Tag(object, type);
        const auto set = HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet);
        set->Item("Category")->SetValue(category);
        set->Item("IsRepresentedObjEditable")->SetValue(editable);
        set->Item("IsRepresentedObjConnectable")->SetValue(connectable);
    }

    std::shared_ptr<CHXDwgApp> application = std::make_shared<CHXDwgApp>();
    CLinearStyleDef style;
    CLayerSvcs layers;
};

TEST(CLayerSvcsNames, TestsTakeTheLeadingCharactersAndNeverFail) {
    struct Case {
        bool (*Test)(std::string_view);
        const char* Name;
        bool Expected;
    };
    // Letter case is ignored throughout. Pending and the non-editable group must match as whole
    // names, so "_Pending2" and "_HXNOEDIT1" fail, while compare and markup accept a tail, as in
    // "_Compare9". "_Highlig" is one letter short of the "_Highligh" that colour layers begin
    // with. Empty and one-character names must give false without failing.
    const Case cases[] = {
        {CLayerSvcs::IsNonEditableLayer, "_", false},       {CLayerSvcs::IsNonEditableLayer, "_#", true},
        {CLayerSvcs::IsNonEditableLayer, "", false},        {CLayerSvcs::IsSystemLayer, "", false},
        {CLayerSvcs::IsSystemLayer, "_#Valves", true},      {CLayerSvcs::IsPendingLayer, "_pending", true},
        {CLayerSvcs::IsPendingLayer, "_Pending2", false},   {CLayerSvcs::IsPendingLayer, "_", false},
        {CLayerSvcs::IsCompareLayer, "_Compare9", true},    {CLayerSvcs::IsCompareLayer, "_COMPAR", false},
        {CLayerSvcs::IsHighlightLayer, "_HIGHLIGHT", true}, {CLayerSvcs::IsHighlightLayer, "_Highlig", false},
        {CLayerSvcs::IsMarkupLayer, "_markup2", true},      {CLayerSvcs::IsMarkupLayer, "_", false},
        {CLayerSvcs::IsNonEditableLayerGroup, "_hxNoEdit", true},
        {CLayerSvcs::IsNonEditableLayerGroup, "_HXNOEDIT1", false},
    };
    for (const Case& test : cases) EXPECT_EQ(test.Test(test.Name), test.Expected) << test.Name;
}

TEST(CLayerSvcsNames, CategoriesAndColoursMakeLayerNamesAndBack) {
    EXPECT_EQ(CLayerSvcs::LayerNameFromCategory("Pipes", false), "_#Pipes");
    // An editable category uses its bare name; the non-editable twin puts "_#" in front.
    EXPECT_EQ(CLayerSvcs::LayerNameFromCategory("Pipes", true), "Pipes");
    EXPECT_EQ(CLayerSvcs::LayerNameFromColour(255), "_Highligh255");
    // The colour is written as a signed decimal, so a negative value keeps its minus sign.
    EXPECT_EQ(CLayerSvcs::LayerNameFromColour(-1), "_Highligh-1");

    // The flag is an output that each successful call overwrites. It starts as true so that the
    // first call has to turn it to false, and the next has to turn it back.
    bool editable = true;
    EXPECT_EQ(CLayerSvcs::CategoryNameFromLayer("_#Valves", editable), "Valves");
    EXPECT_FALSE(editable);
    EXPECT_EQ(CLayerSvcs::CategoryNameFromLayer("Pipes", editable), "Pipes");
    EXPECT_TRUE(editable);
    // The bare prefix is accepted as a non-editable layer with an empty category.
    EXPECT_EQ(CLayerSvcs::CategoryNameFromLayer("_#", editable), "");
    EXPECT_FALSE(editable);
    // "_#Valves" counts as a system layer too, yet it yields a category above; "_MARKUP" has the
    // underscore without the "#" and raises. The description is compared exactly, including the
    // two spaces after the equals sign.
    try {
        CLayerSvcs::CategoryNameFromLayer("_MARKUP", editable);
        ADD_FAILURE() << "a system layer names no category";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), 9999);
        EXPECT_EQ(error.Source(), "CLayerSvcs.cls CategoryNameFromLayerName");
        EXPECT_EQ(error.Description(), "Invalid argument: sLayerName =  _MARKUP");
    }
}

// Separates two outcomes: services without a sheet raise an error, while a name the sheet does not
// have is an ordinary answer.
TEST_F(CLayerSvcsTest, LookupsBeforeInitRaiseOnceReportedAndAMissingLayerIsNothing) {
    CLayerSvcs bare;
    try {
        bare.GetLayer("Valves");
        ADD_FAILURE() << "no sheet yet";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), 9999);
        EXPECT_EQ(error.Source(), "CLayerSvcs.cls");
        EXPECT_EQ(error.Description(), "Object not initialised");
    }
    // The error reaches the caller and also leaves exactly one report, under the method that was
    // called.
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"CLayerSvcs.GetLayer"});
    EXPECT_EQ(ErrorNumberOf([&] { bare.PendingLayer(); }), 9999);

    // Drops the reports of the uninitialised calls, so the checks below see only what the working
    // services leave.
    platform.Trace().Clear();
    EXPECT_EQ(layers.GetLayer("Valves"), nullptr);
    layers.DeleteLayer("Valves");
    EXPECT_TRUE(platform.Trace().Errors().empty());
    layers.CreateLayer("Valves");
    // Layer names are unique regardless of case, so "VALVES" collides with "Valves". 457 is the
    // Visual Basic error for a key already in a collection. Deleting as "valves" finds the same
    // layer.
    EXPECT_EQ(ErrorNumberOf([&] { layers.CreateLayer("VALVES"); }), 457);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"CLayerSvcs.CreateLayer"});
    layers.DeleteLayer("valves");
    EXPECT_EQ(LayerNames(), std::vector<std::string>{"Default"});
}

TEST_F(CLayerSvcsTest, ANewCategoryGetsBothLayersOnceAndTheTwinJoinsTheNonEditableGroup) {
    // Asking for the non-editable layer alone makes both, the editable one first. Only the "_#"
    // twin enters the group, and the group has a single override entry.
    layers.SetCategoryLayerForObject(pump, "Valves", false);
    EXPECT_EQ(pump->Layer(), "_#Valves");
    EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Default", "Valves", "_#Valves"}));
    EXPECT_EQ(GroupMembers("_HXNOEDIT"), std::vector<std::string>{"_#Valves"});
    EXPECT_EQ(OverridesOfKind(5).size(), 1u);

    layers.SetCategoryLayerForObject(line, "Valves", false);
    // Without the last argument the editable layer is chosen. Both layers exist by now, so the
    // count stays at three: Default, Valves and _#Valves.
    layers.SetCategoryLayerForObject(line, "Valves");
    EXPECT_EQ(line->Layer(), "Valves");
    EXPECT_EQ(LayerNames().size(), 3u);
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // A null object does not raise to the caller here; the failure is seen only as one report in
    // the trace.
    layers.SetCategoryLayerForObject(nullptr, "Valves", false);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "CLayerSvcs.SetCategoryLayerForObject");
    EXPECT_EQ(errors[0].Number, 9999);
    EXPECT_EQ(errors[0].Message, "Invalid argument");
}

TEST_F(CLayerSvcsTest, ANonEditableLabelKeepsItsFillsOnTheEditableLayerAndTakesItsLeaders) {
    layers.InitialiseSheet();
    const auto fill = label->Add(ruzFill2d, "Fill1");
    const auto leader = sheet->Add(ruzLine2d, "Leader1");
    label->AddLeader(leader);

    // The label, its text and its leader all go to the "_#" layer, but the fill goes to the
    // editable twin of the same category. Code that moves a label can't assume that its members
    // share one layer.
    layers.SetCategoryLayerForObject(label, "Valves", false);
    EXPECT_EQ(label->Layer(), "_#Valves");
    EXPECT_EQ(text->Layer(), "_#Valves");
    EXPECT_EQ(leader->Layer(), "_#Valves");
    EXPECT_EQ(fill->Layer(), "Valves");

    // A member moved alone takes its label and the label's leaders along.
    layers.SetCategoryLayerForObject(text, "Pipes");
    EXPECT_EQ(label->Layer(), "Pipes");
    EXPECT_EQ(leader->Layer(), "Pipes");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CLayerSvcsTest, InitialisingEverythingRunsEveryStepAndReportsEachFailure) {
    // Never given a sheet, so the steps have nothing to work on and their failures show which of
    // them ran.
    CLayerSvcs bare;
    bare.InitialiseAll();
    // InitialiseLayers appears four times and InitialiseLayerGroups twice, in between the reports
    // of their inner steps. A failing step therefore does not end the run, and the order of this
    // list is the order of execution.
    const std::vector<std::string> expected = {
        "CLayerSvcs.InitialiseLayers",        "CLayerSvcs.InitialisePendingLayer",
        "CLayerSvcs.InitialiseLayers",        "CLayerSvcs.InitialiseMarkupLayer",
        "CLayerSvcs.InitialiseLayers",        "CLayerSvcs.InitialiseCompareLayer",
        "CLayerSvcs.InitialiseLayers",        "CLayerSvcs.InitialiseLayerGroups",
        "CLayerSvcs.InitialiseNonEditableLayerGroup", "CLayerSvcs.InitialiseHiddenLayerGroup",
        "CLayerSvcs.InitialiseLayerGroups",
    };
    EXPECT_EQ(ErrorContexts(platform.Trace()), expected);
    // Only the three outer methods write a trace line on being run; the inner steps show up
    // through their error reports alone.
    std::vector<std::string> traces;
    for (const auto& line : platform.Trace().Traces()) traces.push_back(line.Text);
    EXPECT_EQ(traces, (std::vector<std::string>{"CLayerSvcs.InitialiseAll", "CLayerSvcs.InitialiseLayers",
                                                "CLayerSvcs.InitialiseLayerGroups"}));
}

TEST_F(CLayerSvcsTest, InitialisingTheLayersLeavesOnlyThePendingEntry) {
    sheet->LayerList().AddLayer("_COMPARE");
    // Fills the table with layer entries first, so that the check below proves InitialiseLayers
    // removes them and leaves just its own for "_Pending".
    layers.AllLayersLocatable(Variant(false));
    layers.InitialiseLayers();
    const std::vector<EngineDisplayOverride> expected = {{"_Pending", 3, 0xC0C0C0, 0.0, "", true, false, 9}};
    EXPECT_EQ(OverridesOfKind(3), expected);

    const auto markup = sheet->LayerList().Items().Item("_MARKUP");
    EXPECT_TRUE(markup->Displayed());
    EXPECT_TRUE(markup->Locatable());
    const auto compare = sheet->LayerList().Items().Item("_COMPARE");
    EXPECT_FALSE(compare->Locatable());
    EXPECT_EQ(compare->Color(), 0xCCCCCC);
    // The width is a single-precision value widened to double, about 0.00200000009. Comparing with
    // the double 0.002 would fail, since the check is exact.
    EXPECT_EQ(compare->Width(), static_cast<double>(0.002f));
}

TEST_F(CLayerSvcsTest, TheNonEditableGroupEntryFollowsTheEmphasisOptionAndTheDocumentsEditability) {
    layers.InitialiseSheet();
    // The colour and width are those of the fixture's style, and the fifth field names the style
    // "_HXNOEDIT" that is checked next.
    EXPECT_EQ(OverridesOfKind(5), (std::vector<EngineDisplayOverride>{
                                      {"_HXNOEDIT", 5, 0x808080, 0.5, "_HXNOEDIT", true, true, 11}}));
    const auto noedit = document->Styles().Items().Item("_HXNOEDIT");
    EXPECT_EQ(noedit->Color(), 0x808080);
    EXPECT_EQ(noedit->BaseStyle(), document->Styles().Items().Item("Normal"));

    // The option and the editability change together, and the groups are then set up again by
    // services of a read-only document. The entry's last two fields go from true and 11 to false
    // and 8, and there is still one entry, not a second beside it.
    application->SetOptions("View_EmphasizeReadOnly", Variant(false));
    LayersOfDocument(false).InitialiseLayerGroups();
    EXPECT_EQ(OverridesOfKind(5), (std::vector<EngineDisplayOverride>{
                                      {"_HXNOEDIT", 5, 0x808080, 0.5, "_HXNOEDIT", true, false, 8}}));
    const auto hidden = sheet->LayerGroupList().Items().Item("_HXHIDDEN");
    EXPECT_FALSE(hidden->Displayed());
    EXPECT_FALSE(hidden->Locatable());
}

TEST_F(CLayerSvcsTest, AllLayersLocatableLeavesOutMarkupAndCompareAndActivatesTheMarkupLayer) {
    for (const char* name : {"Valves", "_Pending", "_MARKUP", "_COMPARE"}) sheet->LayerList().AddLayer(name);
    // Run with false and then true: the table must end with one entry a layer, holding the values
    // of the second call.
    layers.AllLayersLocatable(Variant(false));
    layers.AllLayersLocatable(Variant(true));
    const std::vector<EngineDisplayOverride> expected = {
        {"Default", 3, 0x8000, 0.0, "", true, true, 8},
        {"Valves", 3, 0x8000, 0.0, "", true, true, 8},
        {"_Pending", 3, 0x8000, 0.0, "", true, false, 8},
    };
    EXPECT_EQ(Overrides(), expected);
    // The markup layer has no entry in the table but becomes the active layer.
    EXPECT_EQ(sheet->Layers()->ActiveLayer()->Name(), "_MARKUP");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// Finds the number of one engine call in a trial run, then makes that call fail in the real run.
// This works only while both runs make the same calls up to the read of the second layer's name.
TEST_F(CLayerSvcsTest, OneLayerFailingCostsOnlyItsOwnEntry) {
    for (const char* name : {"Valves", "Pipes"}) sheet->LayerList().AddLayer(name);
    layers.AllLayersLocatable(Variant(false));  // makes "_Pending" and "_MARKUP"
    engine->Calls().StartMemberLog();
    layers.AllLayersLocatable(Variant(false));
    const auto& log = engine->Calls().MemberLog();
    int64_t valvesName = 0;  // the name of the second layer, "Valves", is the second name read
    for (size_t i = 0, names = 0; i < log.size() && valvesName == 0; ++i)
        if (log[i] == "Layer.Name" && ++names == 2) valvesName = static_cast<int64_t>(i) + 1;
    ASSERT_NE(valvesName, 0);

    // Removes the trial run's entries. Without this, an old "Valves" entry could hide that the
    // failing run made none.
    sheet->OverrideTable()->Clear(3);
    engine->Calls().FailCall(valvesName);
    layers.AllLayersLocatable(Variant(true));
    std::vector<std::string> targets;
    for (const auto& entry : Overrides()) targets.push_back(entry.Target);
    // "Pipes" and "_Pending" come after the failed layer and still get their entries, so the error
    // is handled inside the loop over layers.
    EXPECT_EQ(targets, (std::vector<std::string>{"Default", "Pipes", "_Pending"}));
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"CLayerSvcs.AllLayersLocatable"});
}

TEST_F(CLayerSvcsTest, CompareLayersAreHiddenAndShownThroughTheHiddenGroup) {
    // With no compare layer on the sheet the call does nothing: no repaint and no group.
    layers.ToggleCompareLayer(false);
    EXPECT_EQ(Repaints(), 0);
    EXPECT_EQ(sheet->LayerGroupList().Count(), 0);

    sheet->LayerList().AddLayer("_COMPARE");
    layers.ToggleCompareLayer(true);
    // Showing the layer already creates the hidden group, left empty. Each of the two toggles
    // repaints once, hence 2 below.
    EXPECT_TRUE(GroupMembers("_HXHIDDEN").empty());
    layers.ToggleCompareLayer(false);
    EXPECT_EQ(GroupMembers("_HXHIDDEN"), std::vector<std::string>{"_COMPARE"});
    EXPECT_EQ(Repaints(), 2);

    sheet->LayerList().AddLayer("_COMPARESELECTED");
    // "_COMPARE" is already hidden at this point and must not be added twice, while the new layer
    // joins it because its name begins the same way.
    layers.ToggleCompareLayer(false);
    EXPECT_EQ(GroupMembers("_HXHIDDEN"), (std::vector<std::string>{"_COMPARE", "_COMPARESELECTED"}));
    layers.ToggleCompareLayer(true);
    EXPECT_TRUE(GroupMembers("_HXHIDDEN").empty());
}

TEST_F(CLayerSvcsTest, HighlightingKeepsStateLayersAndUnhighlightingReturnsToTheCategoryLayer) {
    // With false as the second argument a missing highlight layer is not made: the result is null
    // and the list of layers is unchanged.
    EXPECT_EQ(layers.GetHighlightLayer(255, false), nullptr);
    EXPECT_EQ(LayerNames(), std::vector<std::string>{"Default"});
    const auto red = layers.HighlightLayer();
    EXPECT_EQ(red->Name(), "_Highligh255");
    EXPECT_EQ(red->Color(), 255);

    // Pending is a state that highlighting must not overwrite, so the line stays where it is while
    // the pump moves.
    line->SetLayer("_Pending");
    layers.Highlight(line, red);
    EXPECT_EQ(line->Layer(), "_Pending");
    layers.Highlight(pump, red);
    EXPECT_EQ(pump->Layer(), "_Highligh255");

    MakeItem(pump, ProxyTypes::EquipmentItem, "Valves");
    pump->SetLayer("_MARKUP");
    // The way back is worked out from the item's stored category, not from a remembered layer, so
    // the pump goes to "Valves" even though it stands on "_MARKUP".
    layers.UnHighlight(pump);
    EXPECT_EQ(pump->Layer(), "Valves");
    MakeItem(line, ProxyTypes::AnnotationItem, "Valves");
    // A pending item is left alone here too; only clearing the pending state takes it back to its
    // category.
    layers.UnHighlight(line);
    EXPECT_EQ(line->Layer(), "_Pending");
    layers.ClearPending(line);
    EXPECT_EQ(line->Layer(), "Valves");
}

TEST_F(CLayerSvcsTest, ItemsGoBackByTheEditabilityTheirClassPlacesThemWith) {
    layers.InitialiseSheet();
    struct Case {
        int32_t Type;
        bool Editable;
        bool Connectable;
        const char* Layer;
    };
    // The two flags are opposite in every row, so the layer shows which one decided. Labels and
    // annotation items follow the editable flag, equipment and connectors the connectable one:
    // editable equipment that can't be connected lands on "_#Valves".
    const Case cases[] = {
        {ProxyTypes::Label, false, true, "_#Valves"},
        {ProxyTypes::AnnotationItem, true, false, "Valves"},
        {ProxyTypes::EquipmentItem, true, false, "_#Valves"},
        {ProxyTypes::Connector, false, true, "Valves"},
    };
    for (const Case& test : cases) {
        const auto object = sheet->Add(ruzLine2d);
        MakeItem(object, test.Type, "Valves", test.Editable, test.Connectable);
        object->SetLayer("_Pending");
        layers.ClearPendingAll();
        EXPECT_EQ(object->Layer(), test.Layer) << test.Type;
        // Removed so that the next ClearPendingAll meets only the object of its own row.
        object->Delete();
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CLayerSvcsTest, SettingAnItemsCategoryMovesItUnlessItIsHighlighted) {
    HXCnst::CreateAnnotationItemAttributeSet(document);
    HXCnst::GetAttributeSet(document, HXCnst::kAnnotationItemSet)->Item("ProxyType")->SetValue(ProxyTypes::Document);
    layers.InitialiseSheet();
    // Equipment with the connectable flag off, which is why the category "Valves" puts it on the
    // "_#" layer.
    MakeItem(pump, ProxyTypes::EquipmentItem, "", true, false);
    const auto item = QueryInterface<IHXAnnotationItem>(application->NewProxyFromObject(pump));
    item->SetCategory("Valves");
    EXPECT_EQ(item->Category(), "Valves");
    EXPECT_EQ(pump->Layer(), "_#Valves");

    // On a highlight layer the new category is stored but the object stays put. Its stored
    // category and its layer may therefore disagree until the highlight is taken off.
    pump->SetLayer("_Highligh255");
    item->SetCategory("Pipes");
    EXPECT_EQ(item->Category(), "Pipes");
    EXPECT_EQ(pump->Layer(), "_Highligh255");
}

TEST_F(CLayerSvcsTest, AKeptCategoryLayerIsTakenOnlyWhileItAnswersToItsVeryName) {
    // One store is shared by the services of two sheets below, so a kept layer has to be matched
    // to its sheet as well as to its name.
    const auto known = std::make_shared<KnownCategoryLayers>();
    layers.KeepCategoryLayersIn(known);
    std::vector<std::shared_ptr<IRuzLayer>> deleted;  // held, as a layer group would hold them
    // Deletes the layer from the sheet but holds on to the object, so a kept reference may lead to
    // a live object that is no longer a layer of the sheet.
    const auto remove = [&] {
        deleted.push_back(sheet->Layers()->Item("Valves"));
        deleted.back()->Delete();
    };
    const auto remake = [&](const char* name) {
        remove();
        sheet->Layers()->Add(name);
    };
    // The first placement makes the layer and leaves it in the store, which lets the first case
    // below do without a lookup.
    layers.SetCategoryLayerForObject(pump, "Valves");

    // Another drawing's sheet has layers of its own.
    const auto other = std::static_pointer_cast<EngineSheet>(engine->AddDocument()->HeldObjects().Item(1));
    CLayerSvcs otherLayers;
    otherLayers.Init(other, style, true);
    otherLayers.KeepCategoryLayersIn(known);
    otherLayers.SetCategoryLayerForObject(other->Add(ruzLine2d), "Valves");
    EXPECT_TRUE(other->LayerList().Items().Exists("Valves"));

    // What the user does between two items, where the second lands and whether it looked the layer up.
    const struct {
        const char* name;
        std::function<void()> between;
        const char* layer;
        bool looksUp;
    } cases[] = {
        {"nothing", [] {}, "Valves", false},
        {"the layer deleted", remove, "Valves", true},
        {"the layer deleted and made again", [&] { remake("Valves"); }, "Valves", true},
        {"the layer made again in other letters", [&] { remake("VALVES"); }, "VALVES", true},
        {"nothing, after other letters", [] {}, "VALVES", true},
    };
    // The cases run in order on one sheet and build on each other. After the layer is remade as
    // "VALVES" it is still found for "Valves", but its name no longer matches letter for letter,
    // so the last case looks it up again although nothing changed.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Moves the line away first; otherwise it would already stand on the expected layer and
        // prove nothing.
        line->SetLayer("Default");
        test.between();
        // Logging starts after the change in between, whose own "Layers.Item" calls would
        // otherwise be counted as a lookup.
        engine->Calls().StartMemberLog();
        layers.SetCategoryLayerForObject(line, "Valves");
        const auto log = engine->Calls().MemberLog();
        EXPECT_EQ(line->Layer(), test.layer);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Layers.Item") > 0, test.looksUp);
    }
}

TEST_F(CLayerSvcsTest, SettingAnItemsCategoryFindsItsDocumentOnceAndAKnownLayerWithoutALookup) {
    HXCnst::CreateAnnotationItemAttributeSet(document);
    HXCnst::GetAttributeSet(document, HXCnst::kAnnotationItemSet)->Item("ProxyType")->SetValue(ProxyTypes::Document);
    HXCnst::CreateDocumentAttributeSet(document);
    layers.InitialiseSheet();
    MakeItem(pump, ProxyTypes::AnnotationItem, "");
    MakeItem(line, ProxyTypes::AnnotationItem, "");
    // The first item pays for making the layer known. The second proxy is made before logging
    // starts, so the counts cover SetCategory alone.
    QueryInterface<IHXAnnotationItem>(application->NewProxyFromObject(pump))->SetCategory("Valves");
    const auto item = QueryInterface<IHXAnnotationItem>(application->NewProxyFromObject(line));

    application->EnableEventHandler(false);  // the change queue's work on the moved line is not the move's
    engine->Calls().StartMemberLog();
    item->SetCategory("Valves");
    const auto log = engine->Calls().MemberLog();
    EXPECT_EQ(line->Layer(), "Valves");
    const struct {
        const char* member;
        long calls;
    } cases[] = {
        {"dbserver", 1},    {"Document", 1},    {"ActiveSheet", 1},
        {"Layers.Item", 0}, {"Layer.Name", 1},  {"Layer", 2},  // where it is, then where it goes
    };
    // Exact counts, so an extra engine call on this path fails the test. The kept layer costs one
    // read of its name in place of a lookup through "Layers.Item".
    for (const auto& test : cases)
        EXPECT_EQ(std::count(log.begin(), log.end(), test.member), test.calls) << test.member;
}

}  // namespace
