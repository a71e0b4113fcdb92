/*
 * Checks how annotation items are gathered into categories, how hiding and showing a category
 * moves its layers between layer groups, and what the layer services' debug dump prints. The tests
 * put tagged lines on the sheet, act through the layer services or the document proxy, and read
 * the result back from group members, the active layer and the platform trace. Services and proxy
 * work on one drawing, so a change made through one can be checked through the other.
 */
#include <gtest/gtest.h>

#include "app/CHXDwgApp.h"
#include "core/HXCnst.h"
#include "documents/HXDocument.h"
#include "layers/CLayerSvcs.h"
#include "layers/HXCategory.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestItemProxy.h"

namespace {

// The drawing of EngineFixture published with the application object, layer services over its
// sheet and a proxy of its document; `Item` adds a line tagged as an annotation item.
class CategoriesTest : public EngineFixture {
protected:
    CategoriesTest() {
        application->SetRUZApplication(engine);
        application->AppOptions().LoadOptions();
        engine->SetDbserver(application);
        layers.Init(sheet, CLinearStyleDef(), true);
        HXCnst::CreateDocumentAttributeSet(document);
        drawing.Attach(document);
    }

    // Category and layer are set independently, so a test can place an item of one category on a
    // layer of another name.
    std::shared_ptr<IRuzObject> Item(const std::string& category, const std::string& layer) {
        const std::shared_ptr<IRuzObject> object = sheet->AddLine(0, 0, 1, 1);
        TestItemProxy::Tag(object, ProxyTypes::AnnotationItem);
        HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)->Item("Category")->SetValue(category);
        object->SetLayer(layer);
        return object;
    }
    std::vector<std::string> Members(const std::string& group) {
        // A missing group gives "(none)" while an existing group without layers gives an empty
        // list, so the tests can tell the two apart.
        const auto found = sheet->LayerGroupList().Items().ItemOr(group, nullptr);
        return found ? found->MemberNames() : std::vector<std::string>{"(none)"};
    }
    std::string ActiveLayer() { return sheet->LayerList().ActiveLayer()->Name(); }
    // The contexts of the reports so far, but for the non-editable style that this application
    // object, having no workspace, cannot give to the drawing's layer services.
    std::vector<std::string> Reported() {
        std::vector<std::string> contexts;
        for (const auto& context : ErrorContexts(platform.Trace()))
            if (context != "CHXDwgApp::NonEditableStyle") contexts.push_back(context);
        return contexts;
    }

    std::shared_ptr<CHXDwgApp> application = std::make_shared<CHXDwgApp>();
    CLayerSvcs layers;
    HXDocument drawing;
};

TEST_F(CategoriesTest, ItemsOffSystemLayersAreCountedByCategoryLetterCaseAsideAndAllAreNamed) {
    // The old entry must be gone afterwards: the call replaces the content instead of appending. A
    // drawing without items gives one empty name, not an empty list.
    std::vector<std::string> names{"stale"};
    drawing.DefaultVisibleCategories(names);
    EXPECT_EQ(names, std::vector<std::string>{""});
    EXPECT_TRUE(drawing.Categories().empty());

    // Of these seven items three are counted: "Pipes" and "pipes" fold into one category under the
    // first spelling, count 2, and "Valves" gives 1. The four on _Pending, _MARKUP, _Highligh255
    // and _#X are left out.
    Item("Pipes", "Pipes");
    Item("pipes", "Default");
    Item("Pending", "_Pending");
    Item("Marked", "_MARKUP");
    Item("Pipes", "_Highligh255");
    Item("X", "_#X");
    Item("Valves", "Valves");

    const auto categories = drawing.Categories();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0]->Name(), "Pipes");
    EXPECT_EQ(categories[0]->Count(), 2);
    EXPECT_EQ(categories[1]->Name(), "Valves");
    EXPECT_EQ(categories[1]->Count(), 1);

    drawing.DefaultVisibleCategories(names);
    // Here the system layers do count: the seven items give five names in order of first
    // appearance, as the later "pipes" and "Pipes" add nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"Pipes", "Pending", "Marked", "X", "Valves"}));
    EXPECT_TRUE(Reported().empty());
}

TEST_F(CategoriesTest, HidingACategoryWithOnlyItsEditableLayerMovesThatLayerAloneAndKeepsTheActiveLayer) {
    Item("Pipes", "Pipes");
    layers.CreateLayer("Pipes");
    // Making a layer outside the category active lets the test notice a visibility change that
    // leaves another layer active.
    sheet->LayerList().SetActive(sheet->LayerList().AddLayer("Work"));
    const auto pipes = drawing.Categories().at(0);
    EXPECT_TRUE(pipes->Visible());
    ASSERT_EQ(Members("_HXHIDDEN"), std::vector<std::string>{});  // the get made the group

    pipes->SetVisible(false);
    EXPECT_EQ(Members("_HXHIDDEN"), std::vector<std::string>{"Pipes"});
    EXPECT_FALSE(pipes->Visible());
    EXPECT_EQ(ActiveLayer(), "Work");
    // Hiding twice must not enter the layer in the group twice.
    pipes->SetVisible(false);
    EXPECT_EQ(Members("_HXHIDDEN"), std::vector<std::string>{"Pipes"});

    pipes->SetVisible(true);
    EXPECT_TRUE(Members("_HXHIDDEN").empty());
    EXPECT_TRUE(pipes->Visible());
    EXPECT_EQ(ActiveLayer(), "Work");
    // A category that has no layer at all counts as visible.
    EXPECT_TRUE(layers.CategoryVisible("Unknown"));
    EXPECT_TRUE(Reported().empty());
}

TEST_F(CategoriesTest, TheNonEditableTwinLeavesTheNonEditableGroupWhileHiddenAndRejoinsItOnce) {
    layers.InitialiseSheet();
    const auto valve = Item("Valves", "Default");
    // Passing false puts the object on the non-editable layer, named "_#" plus the category:
    // "Valves" gives "_#Valves".
    layers.SetCategoryLayerForObject(valve, "Valves", false);
    ASSERT_EQ(Members("_HXNOEDIT"), std::vector<std::string>{"_#Valves"});

    layers.SetCategoryVisible("Valves", true);  // never hidden: no group changes
    EXPECT_EQ(Members("_HXNOEDIT"), std::vector<std::string>{"_#Valves"});
    EXPECT_TRUE(Members("_HXHIDDEN").empty());

    // Both layers of the category join the hidden group, the editable one first, and the twin
    // gives up its place in _HXNOEDIT meanwhile.
    layers.SetCategoryVisible("Valves", false);
    EXPECT_TRUE(Members("_HXNOEDIT").empty());
    EXPECT_EQ(Members("_HXHIDDEN"), (std::vector<std::string>{"Valves", "_#Valves"}));
    EXPECT_FALSE(layers.CategoryVisible("Valves"));

    layers.SetCategoryVisible("Valves", true);
    EXPECT_EQ(Members("_HXNOEDIT"), std::vector<std::string>{"_#Valves"});
    EXPECT_TRUE(Members("_HXHIDDEN").empty());
    EXPECT_EQ(ActiveLayer(), "Default");
}

TEST_F(CategoriesTest, TheActiveLayerComesBackWhereverAVisibilityChangeFails) {
    layers.InitialiseSheet();
    layers.SetCategoryLayerForObject(Item("Valves", "Default"), "Valves", false);
    const auto work = sheet->LayerList().AddLayer("Work");
    for (const bool visible : {false, true}) {
        // Fails the k-th engine call of each run, with k rising until a run ends before reaching
        // its k-th call and so injects no failure. The bound of 1000 stops a loop that would not
        // end.
        for (int64_t k = 1;; ++k) {
            SCOPED_TRACE(k);
            sheet->LayerList().SetActive(work);
            ASSERT_LT(k, 1000);
            const int64_t failures = engine->Calls().FailuresInjected();
            const int64_t calls = engine->Calls().Count();
            engine->Calls().FailCall(k);
            layers.SetCategoryVisible("Valves", visible);
            engine->Calls().Disarm();
            // If the run made exactly k calls, the failing one was the last, and the active layer
            // cannot be expected back. The count is taken before `ActiveLayer()` is asked, so that
            // read cannot disturb it.
            const bool restoreFailed = engine->Calls().Count() - calls == k;  // the last call puts it back
            EXPECT_TRUE(restoreFailed || ActiveLayer() == "Work");
            if (engine->Calls().FailuresInjected() == failures) break;
            layers.SetCategoryVisible("Valves", visible);  // finish the change the failure cut short
        }
    }
}

TEST_F(CategoriesTest, TheDumpListsLayersGroupsObjectsLabelContentsAndTheSecondCollection) {
    for (const auto& object : sheet->HeldObjects().Values())
        if (object != label) object->Delete();
    Item("Pipes", "Pipes");
    // The text gets a layer other than its label's, so the dump must show the contents' own layer
    // and not repeat "Default".
    text->SetLayer("Notes");
    sheet->SecondObjectHolder().Add(ruzLine2d, "Extra")->PutOnLayer("Dims");
    layers.CreateLayer("Pipes");
    // This is the call whose dump is compared: it lists Pipes under _HXHIDDEN, so it is written
    // after the layer has moved.
    layers.SetCategoryVisible("Pipes", false);

    std::vector<std::string> lines;
    for (const auto& record : platform.Trace().Traces())
        if (!record.Text.starts_with("CLayerSvcs.Initialise")) lines.push_back(record.Text);
    // The lines are compared whole and in order, so a second dump would fail. The annotation's
    // layer and its "LayerNameFromCategory" text share one line with nothing between them.
    const std::vector<std::string> dump{
        "CLayerSvcs.DebugState>>>>>>>>>",
        "Layer Default",
        "Layer Pipes",
        "Layer _Pending",
        "Layer _MARKUP",
        "LayerGroup _HXHIDDEN",
        "   Layer Pipes",
        "Object Label1 in Layer Default",
        "Label contents Text in Layer Notes",
        "Annotation in Layer PipesLayerNameFromCategory = Pipes",
        "Object Extra in Layer Dims",
        "CLayerSvcs.DebugState<<<<<<<<<",
    };
    EXPECT_EQ(lines, dump);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

}  // namespace
