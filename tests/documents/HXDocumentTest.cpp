/*
 * Exercises the proxy that presents an engine drawing's attribute set as a server document:
 * identity, privileges, comparison, the read-only flag, the id map key and the links back to the
 * application. The fixture tags Document1 with the set, attaches the proxy and publishes an
 * application object as the engine's Dbserver, through which the proxy finds its way from a
 * drawing to the application. Two doubles installed in that application write activations and
 * bring-to-front releases into one shared ActivationWatch. Reported failures pile up in the
 * platform's trace until a test clears it, so the order of calls and checks matters.
 */
#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "documents/HXDocument.h"
#include "layers/CLayerSvcs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/GatedDocumentEvents.h"
#include "tests/support/ServerDrawings.h"

namespace {

// The runs of the application's document-activated handler and the drawings whose front list it cleared.
struct ActivationWatch {
    std::vector<std::shared_ptr<IRuzDocument>> activated;
    std::vector<int32_t> released;
};

// Document events left alone, but for the activations, which are noted instead.
class CountingActivations : public GatedDocumentEvents {
public:
    CountingActivations(CHXDwgApp& application, std::shared_ptr<ActivationWatch> watch)
        : GatedDocumentEvents(application), watch_(std::move(watch)) {}
    void DocumentActivated(const std::shared_ptr<IRuzDocument>& document) override {
        watch_->activated.push_back(document);
    }

private:
    std::shared_ptr<ActivationWatch> watch_;
};

// A bring-to-front list noting the drawings it is told to clear instead of clearing them.
class NotingReleases : public BringToFrontList {
public:
    NotingReleases(CHXDwgApp& application, std::shared_ptr<ActivationWatch> watch)
        : BringToFrontList(application, application, application, application), watch_(std::move(watch)) {}
    // Nothing is passed on to the base class, so the list itself stays as it was and the test sees
    // just the number that arrived.
    void ClearSelectedObjectsToFront(int32_t documentId) override { watch_->released.push_back(documentId); }

private:
    std::shared_ptr<ActivationWatch> watch_;
};

// The application object counting the runs of its document-activated handler.
std::shared_ptr<CHXDwgApp> MakeActivationCountingApp(const std::shared_ptr<ActivationWatch>& watch) {
    auto application = std::make_shared<CHXDwgApp>();
    // Both doubles take the application by reference, so it has to exist first. The application
    // owns them from here on, while the watch is shared with the fixture, which reads it after the
    // calls.
    application->SetDocumentHandler(std::make_unique<CountingActivations>(*application, watch));
    application->SetFrontList(std::make_unique<NotingReleases>(*application, watch));
    return application;
}

// Document1 as drawing "D1" published with the application object, and its attached proxy.
class HXDocumentTest : public EngineFixture {
protected:
    HXDocumentTest() {
        application->SetRUZApplication(engine);
        application->AppOptions().LoadOptions();
        engine->SetDbserver(application);
    }

    // The set must exist before Attach, which answers false for a drawing without one. The set is
    // returned so that tests can write and read the attributes behind the proxy's back.
    std::shared_ptr<IRuzAttributeSet> Tag(const std::shared_ptr<IRuzObject>& drawing) {
        HXCnst::CreateDocumentAttributeSet(drawing);
        proxy.Attach(drawing);
        return HXCnst::GetAttributeSet(drawing, HXCnst::kDocumentSet);
    }
    // Reads the attribute itself and not the proxy's getter, so a wrong getter cannot hide a wrong
    // write.
    Variant Stored(const std::string& name) { return set->Item(name)->Value(); }

    // The order of these members counts: the application is built from the watch, and the set
    // comes from Tag, which needs the proxy. All of them are initialised before the constructor
    // body publishes the application, so the proxy is attached while the engine does not yet know
    // it.
    std::shared_ptr<ActivationWatch> watch = std::make_shared<ActivationWatch>();
    std::shared_ptr<CHXDwgApp> application = MakeActivationCountingApp(watch);
    HXDocument proxy;
    std::shared_ptr<IRuzAttributeSet> set = Tag(document);
};

TEST_F(HXDocumentTest, WithoutItsSetADocumentAnswersDefaultsAndReportsOnlyCaseReadOnlyAndRevision) {
    HXDocument bare;
    const auto untagged = engine->AddDocument();
    EXPECT_FALSE(bare.Attach(untagged));
    EXPECT_FALSE(bare.IsValid());
    EXPECT_FALSE(bare.Exists());
    EXPECT_EQ(bare.DiagramId(), "");
    EXPECT_EQ(bare.ServerId(), "");
    // The client id is the one identity value here whose default is not an empty text.
    EXPECT_EQ(bare.ClientId(), "00000000");
    EXPECT_EQ(bare.ComparedDiagramId(), "");
    EXPECT_FALSE(bare.HasPrivilege("Author"));
    EXPECT_FALSE(bare.IgnoreBeforeSave());
    EXPECT_FALSE(bare.Represents("S", "P", 5, "N", "T"));
    EXPECT_FALSE(untagged->IsAttributeSetPresent(HXCnst::kDocumentSet));
    // The calls so far are the quiet ones: a missing set gives a default and no report. The four
    // calls that follow do report, which is why the trace must still be empty here.
    EXPECT_TRUE(platform.Trace().Errors().empty());

    EXPECT_EQ(bare.Case(), 0);
    bare.SetReadOnly(true);
    EXPECT_EQ(bare.Revision(), "");
    bare.SetCase(3);
    struct Report {
        std::string Message, Context;
        // Lets the whole list be compared at once, so a missing, additional or reordered report
        // fails the test.
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
    for (const auto& error : platform.Trace().Errors()) {
        EXPECT_EQ(error.Source, "HXDocument");
        reports.push_back({error.Message, error.Context});
    }
    // The texts are compared exactly: the two getters say "is undefined" and the two setters "Is
    // undefined". The order is that of the four calls above, and none of them throws.
    EXPECT_EQ(reports, (std::vector<Report>{
                           {"m_DocumentAttributeSet is undefined", "Property Get IHXDocument_Case"},
                           {"m_DocumentAttributeSet Is undefined", "Property Let IHXDocument_ReadOnly"},
                           {"m_DocumentAttributeSet is undefined", "Property Get IHXDocument_Revision"},
                           {"m_DocumentAttributeSet Is undefined", "Property Let IHXDocument_Case"},
                       }));
}

TEST_F(HXDocumentTest, IdentityIsWrittenByPositionAndReadBack) {
    EXPECT_TRUE(proxy.IsValid());
    EXPECT_TRUE(proxy.Represents("SCH", "SET", 42, "Name", "PFD"));
    EXPECT_EQ(std::vector<std::string>({proxy.SchematicId(), proxy.DocumentSetId(), proxy.DiagramId(),
                                        proxy.DiagramName(), proxy.DiagramType()}),
              std::vector<std::string>({"SCH", "SET", "42", "Name", "PFD"}));
    // Position 1 holds the diagram id. Represents took it as the number 42 and the set keeps it as
    // text, so the getter returns "42".
    EXPECT_EQ(set->Item(1)->Value().ToText(), "42");
    EXPECT_TRUE(proxy.Exists());
    EXPECT_EQ(proxy.ServerId(), "42");
    EXPECT_EQ(proxy.ProxyType(), 0);
    EXPECT_EQ(proxy.CanConnect(nullptr), nullptr);
    EXPECT_FALSE(proxy.ReadState(Variant("<Document/>")));
    EXPECT_TRUE(proxy.Detach());
    EXPECT_EQ(proxy.RUZobject(), nullptr);
    // After Detach the proxy behaves like one that never had a set and falls back to the empty
    // default, although the drawing itself still carries "42".
    EXPECT_EQ(proxy.DiagramId(), "");
}

TEST_F(HXDocumentTest, ASetShorterThanTheFiveIdentityPositionsFailsWithSubscriptOutOfRange) {
    const auto old = engine->AddDocument();
    const auto shortSet = old->AttributeSets()->Add(HXCnst::kDocumentSet);
    shortSet->Add("DiagramId", VariantType::String);
    shortSet->Add("DiagramName", VariantType::String);
    HXDocument drawing;
    // Attach asks for the presence of the set and not for its length, so a short set shows up
    // later, when a position beyond its end is used. Here positions 1 and 2 exist: the name at
    // position 2 can be read, while the schematic id lies past the end and raises error 9.
    ASSERT_TRUE(drawing.Attach(old));
    EXPECT_EQ(drawing.DiagramName(), "");
    EXPECT_EQ(ErrorNumberOf([&] { drawing.SchematicId(); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { drawing.Represents("S", "P", 1, "N", "T"); }), 9);
}

TEST_F(HXDocumentTest, PrivilegesAreBitsNamedExactly) {
    // 65 is 64 + 1, so two bits are set: 1 is "Author" and 64 is "SecureAttribute". The list also
    // holds "author", which must not match because names are compared with their case, and
    // "Other", a name without a bit.
    set->Item("Privileges")->SetValue(65);
    for (const char* name : {"Author", "Reader", "Markup", "Print", "Export", "LockAttribute", "SecureAttribute",
                             "CheckDocument", "IssueDocument", "author", "Other"}) {
        const std::string privilege = name;
        EXPECT_EQ(proxy.HasPrivilege(privilege), privilege == "Author" || privilege == "SecureAttribute") << name;
    }
    // 384 is 256 + 128, the bits of the two document privileges. The new mask replaces the old 65
    // and is not merged with it, so "Author" is gone.
    proxy.SetPrivileges(384);
    EXPECT_TRUE(proxy.HasPrivilege("CheckDocument"));
    EXPECT_TRUE(proxy.HasPrivilege("IssueDocument"));
    EXPECT_FALSE(proxy.HasPrivilege("Author"));
}

TEST_F(HXDocumentTest, ToggleCompareFlipsTheSignAndShowsOrHidesTheCompareLayers) {
    CLayerSvcs layers;
    layers.Init(sheet, CLinearStyleDef(), true);
    sheet->LayerList().AddLayer("_COMPARE");
    // Hides the layer first, so that the drawing agrees with the negative id stored below: a minus
    // sign goes with hidden compare layers, a positive id with shown ones.
    layers.ToggleCompareLayer(false);
    // Looks the group up again on each call, so every check sees the membership of that moment.
    const auto hiddenMembers = [&] { return sheet->LayerGroupList().Items().Item("_HXHIDDEN")->MemberNames(); };
    ASSERT_EQ(hiddenMembers(), std::vector<std::string>{"_COMPARE"});

    set->Item("ComparedDiagramId")->SetValue("-12");
    proxy.ToggleCompare();
    EXPECT_EQ(proxy.ComparedDiagramId(), "12");
    EXPECT_TRUE(hiddenMembers().empty());
    proxy.ToggleCompare();
    EXPECT_EQ(proxy.ComparedDiagramId(), "-12");
    EXPECT_EQ(hiddenMembers(), std::vector<std::string>{"_COMPARE"});

    // Neither value has a sign to flip, so the id stays and the layers remain hidden as the second
    // toggle left them.
    for (const char* unchanged : {"0", ""}) {
        set->Item("ComparedDiagramId")->SetValue(unchanged);
        proxy.ToggleCompare();
        EXPECT_EQ(proxy.ComparedDiagramId(), unchanged);
        EXPECT_EQ(hiddenMembers(), std::vector<std::string>{"_COMPARE"});
    }
    // A text that is no number raises error 13, a type mismatch, to the caller. The id and the
    // hidden group are checked afterwards because the failure has to come before either is
    // changed.
    set->Item("ComparedDiagramId")->SetValue("x");
    EXPECT_EQ(ErrorNumberOf([&] { proxy.ToggleCompare(); }), 13);
    EXPECT_EQ(proxy.ComparedDiagramId(), "x");
    EXPECT_EQ(hiddenMembers(), std::vector<std::string>{"_COMPARE"});
}

TEST_F(HXDocumentTest, ChangeServerIdReKeysTheIdMapCarryingItsEntriesAndStoresTheIdentity) {
    HXContext context;
    context.SetIHXApplication(application);
    auto& maps = *application->DocumentMaps();

    // The map key is the diagram id, "!" and the status, here "D1!2". No map exists yet, so this
    // call makes one for the drawing, with the drawing's engine path as its client id.
    proxy.ChangeServerId("D1", "2", context);
    const auto first = maps.Item("D1!2");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ClientId(), ProxyUtilities::RUZPath(document));
    EXPECT_EQ(maps.Count(), 1);
    EXPECT_EQ(Stored("DiagramId").ToText(), "D1");
    EXPECT_EQ(Stored("DocumentStatus").ToText(), "2");
    DrawServerItem(*first, "201", pump);

    // The same key again must keep the very same map object. Replacing it would lose the entry for
    // item 201 drawn just before.
    proxy.ChangeServerId("D1", "2", context);
    EXPECT_EQ(maps.Item("D1!2"), first);
    EXPECT_EQ(maps.Count(), 1);
    EXPECT_EQ(first->Count(), 1);
    EXPECT_EQ(Stored("DiagramId").ToText() + "!" + Stored("DocumentStatus").ToText(), "D1!2");

    // A new status changes the key from "D1!2" to "D1!3". The old key must vanish, or the drawing
    // would be mapped twice, and the entry for 201 must still lead to the pump.
    proxy.ChangeServerId("D1", "3", context);
    EXPECT_EQ(maps.Item("D1!2"), nullptr);
    const auto moved = maps.Item("D1!3");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(maps.Count(), 1);
    ASSERT_NE(moved->Item("201"), nullptr);
    EXPECT_EQ(moved->Item("201")->ClientId(), ProxyUtilities::RUZPath(pump));
    EXPECT_EQ(Stored("DocumentStatus").ToText(), "3");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXDocumentTest, ChangeServerIdFailingEndsBeforeTheIdentityIsStored) {
    HXContext noApplication;
    // The context has no application and so no id maps. The failure is reported and not thrown,
    // and because the identity is stored last, the set still holds its empty id: set and maps
    // never disagree.
    proxy.ChangeServerId("D1", "2", noApplication);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"HXDocument::ChangeServerId"});
    EXPECT_EQ(Stored("DiagramId").ToText(), "");
    EXPECT_EQ(application->DocumentMaps()->Count(), 0);
}

TEST_F(HXDocumentTest, ADrawnItemIsFoundThroughTheDrawingsIdMapOfTheApplication) {
    // Takes back what the fixture published, so that the first lookup below has no way from the
    // drawing to the application. The map is still filled, since MakeServerDrawing is handed the
    // application directly.
    engine->SetDbserver(nullptr);
    const auto drawn = engine->AddDocument();
    const std::shared_ptr<IRuzObject> pump = drawn->ActiveSheet()->AddLine(0, 0, 1, 1);
    DrawServerItem(*MakeServerDrawing(*application, drawn, "D1", "2"), "201", pump);
    HXDocument proxy;
    proxy.Attach(drawn);

    EXPECT_EQ(proxy.FindDrawingObject("201"), nullptr);  // no application object published yet
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"IHXDocument::FindDrawingObject"});

    engine->SetDbserver(application);
    platform.Trace().Clear();
    EXPECT_EQ(proxy.FindDrawingObject("201"), pump);
    EXPECT_TRUE(platform.Trace().Errors().empty());
    // An unknown item in a mapped drawing is reported, whereas a drawing without any map, tested
    // below, answers null without a report.
    EXPECT_EQ(proxy.FindDrawingObject("999"), nullptr);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"IHXDocument::FindDrawingObject"});

    platform.Trace().Clear();
    HXDocument unmapped;
    unmapped.Attach(engine->AddDocument());
    EXPECT_EQ(unmapped.FindDrawingObject("201"), nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXDocumentTest, ReadOnlyStoresTheFlagLocksTheLayersAndRefreshesTheActiveDrawingsCommands) {
    proxy.SetReadOnly(true);
    EXPECT_TRUE(proxy.ReadOnly());
    EXPECT_EQ(Stored("ReadOnly").ToBoolean(), true);
    const auto& entries = sheet->OverrideTable()->Entries();
    ASSERT_FALSE(entries.empty());
    // The condition reads as "if the target is Default, it must not be locatable"; entries for
    // other targets pass whatever they hold.
    for (const auto& entry : entries) EXPECT_TRUE(entry.Target != "Default" || !entry.Locatable);
    ASSERT_EQ(watch->activated.size(), 1u);  // Document1 is the active drawing
    EXPECT_EQ(std::dynamic_pointer_cast<IRuzObject>(watch->activated[0]), std::static_pointer_cast<IRuzObject>(document));

    HXDocument other;
    const auto inactive = engine->AddDocument();
    // Document1 is made the active drawing again, so the other one is in the background when its
    // flag is set. Its commands are not on show, and the activation handler must not run.
    engine->Activate(document);
    watch->activated.clear();  // the editor's own activations of the two drawings
    HXCnst::CreateDocumentAttributeSet(inactive);
    other.Attach(inactive);
    other.SetReadOnly(true);
    EXPECT_TRUE(watch->activated.empty());
    // This application object has no workspace to give the layer services a non-editable style.
    for (const auto& context : ErrorContexts(platform.Trace())) EXPECT_EQ(context, "CHXDwgApp::NonEditableStyle");
}

TEST_F(HXDocumentTest, IgnoreBeforeSaveChangesOnlyItsOwnAttribute) {
    set->Item("DocumentCase")->SetValue(4);
    set->Item("ReadOnly")->SetValue(true);
    // The whole set is rendered before and after switching the flag on and off, so a side effect
    // on any other attribute would show as a difference in the text.
    const std::string before = RenderAttributeSet(*set);
    proxy.SetIgnoreBeforeSave(true);
    EXPECT_TRUE(proxy.IgnoreBeforeSave());
    proxy.SetIgnoreBeforeSave(false);
    EXPECT_EQ(RenderAttributeSet(*set), before);
    EXPECT_EQ(proxy.Case(), 4);
    EXPECT_EQ(proxy.Revision(), "");
    // Case is read a second time because reading the revision in between must leave it unchanged.
    EXPECT_EQ(proxy.Case(), 4);
}

TEST_F(HXDocumentTest, EngineLinksAnswerForDocumentsAndNothingElse) {
    EXPECT_EQ(proxy.EngineApplicationOf(document), std::static_pointer_cast<IRuzApplication>(engine));
    EXPECT_EQ(proxy.GetHXAppProxy(document), std::static_pointer_cast<CHXDwgApp>(application));
    EXPECT_EQ(proxy.HostApplication(), std::static_pointer_cast<IHXDwgApp>(application));
    EXPECT_EQ(proxy.EngineApplicationOf(line), nullptr);
    EXPECT_EQ(proxy.GetHXAppProxy(sheet), nullptr);
    EXPECT_EQ(proxy.EngineApplicationOf(nullptr), nullptr);
    // The three calls above that answer null leave exactly one report between them, so being asked
    // about an object that is no document is not in itself an error.
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"HXDocument::EngineApplicationOf"});
    EXPECT_EQ(HXDocument().HostApplication(), nullptr);

    EXPECT_FALSE(proxy.DocHasBeenSaved());
    document->SaveAs(platform.Files().GetSpecialFolder(SpecialFolder::Temporary) + "\\saved.rdw");
    EXPECT_TRUE(proxy.DocHasBeenSaved());
}

}  // namespace

TEST_F(HXDocumentTest, AClosingDrawingReleasesItsBringToFrontItemsByDiagramNumber) {
    // Position 1 is the diagram id. It is stored as text and reaches the bring-to-front list as
    // the number 77.
    set->Item(1)->SetValue("77");
    proxy.ReleaseBringToFrontReferences();
    EXPECT_EQ(watch->released, std::vector<int32_t>{77});
    EXPECT_TRUE(platform.Trace().Errors().empty());

    set->Item(1)->SetValue("D7");  // no number: reported, nothing released
    proxy.ReleaseBringToFrontReferences();
    // The watch was not cleared, so the one entry is still the 77 of the first half.
    EXPECT_EQ(watch->released.size(), 1u);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"ReleaseBringToFrontReferences"});
}
