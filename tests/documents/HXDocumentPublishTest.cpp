/*
 * Tests saving copies of a drawing by export and publish, and the handing on of print arguments. A
 * save temporarily changes shared state, namely the read-only emphasis option, the permission for
 * own drawing files and the open copy, and the tests check that this is restored after success and
 * failure alike. Saved files are reopened through the engine to see which attribute sets they
 * still hold. Options that record each emphasis value make the temporary switch visible, since the
 * final value alone would not show it.
 */
#include <functional>

#include <gtest/gtest.h>

#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "app/CHXDwgApp.h"
#include "core/HXCnst.h"
#include "documents/HXDocument.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GatedDocumentEvents.h"
#include "tests/support/TestItemProxy.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"

namespace {

constexpr char kEmphasis[] = "View_EmphasizeReadOnly";

// The application's options keeping in `emphasisSet` every value the emphasis option was set to;
// without a workspace there is no non-editable style to refresh.
class EmphasisRecordingOptions : public ApplicationOptions::Owner, public ApplicationOptions {
public:
    // Owner is the first base, so it is already built when ApplicationOptions receives the
    // reference to it. The members below are set later still, so the base constructor may keep the
    // reference but must not call through it.
    EmphasisRecordingOptions(CHXDwgApp& application, std::shared_ptr<std::vector<bool>> emphasisSet)
        : ApplicationOptions(static_cast<ApplicationOptions::Owner&>(*this)),
          application_(application),
          emphasisSet_(std::move(emphasisSet)) {}
    void SetOptions(const std::string& name, const Variant& value) override {
        // Records each call, also one that sets the value already in force, and then passes it on
        // so that reading the option still works.
        if (name == kEmphasis) emphasisSet_->push_back(value.ToBoolean());
        ApplicationOptions::SetOptions(name, value);
    }
    std::shared_ptr<CHXDwgWorkspace> Workspace() override { return application_.Workspace(); }
    std::shared_ptr<IRuzApplication> RUZApplication() override { return application_.RUZApplication(); }
    void RefreshNonEditableStyleForAllDocuments() override {}

private:
    CHXDwgApp& application_;
    std::shared_ptr<std::vector<bool>> emphasisSet_;
};

// Without a workspace the layer services get the default non-editable style.
class DefaultStyleInterfaces : public WorkspaceInterfaces {
public:
    using WorkspaceInterfaces::WorkspaceInterfaces;
    CLinearStyleDef NonEditableStyle() override { return CLinearStyleDef(); }
};

// The application object with those options and that style, leaving the drawing events alone.
std::shared_ptr<CHXDwgApp> MakeEmphasisRecordingApp(const std::shared_ptr<std::vector<bool>>& emphasisSet) {
    auto application = std::make_shared<CHXDwgApp>();
    application->SetDocumentHandler(std::make_unique<GatedDocumentEvents>(*application));
    application->SetAppOptions(std::make_unique<EmphasisRecordingOptions>(*application, emphasisSet));
    application->SetWorkspaceInterfaces(std::make_unique<DefaultStyleInterfaces>(*application));
    return application;
}

// Document1 as a tagged drawing published with the application object, its items tagged as the
// library would tag them: Pump1 an equipment item representing "P-1", Connector1 a connector
// representing "C-1", Label1 a label whose text is a smart text, Line1 untagged.
class HXDocumentPublishTest : public EngineFixture {
protected:
    HXDocumentPublishTest() {
        application->SetRUZApplication(engine);
        application->AppOptions().LoadOptions();
        engine->SetDbserver(application);
        HXCnst::CreateDocumentAttributeSet(document);
        proxy.Attach(document);
        Represent(pump, ProxyTypes::EquipmentItem, "P-1");
        Represent(connector, ProxyTypes::Connector, "C-1");
        // These additional sets on the connector, the symbol and the label's text give the
        // stripping something to remove at several depths, beyond the sets every represented item
        // has.
        connector->AttributeSets()->Add(HXCnst::kConnectorSet);
        pump->AttributeSets()->Add("SymbolAttr");
        TestItemProxy::Tag(label, ProxyTypes::Label);
        HXCnst::CreateLabelAttributeSet(label);
        text->AttributeSets()->Add("_SmartText");
    }

    static void Represent(const std::shared_ptr<IRuzObject>& object, int32_t type, const std::string& serverId) {
        TestItemProxy::Tag(object, type, serverId);
        // The set has to exist before its server id can be filled in. The tag alone does not make
        // an item publishable, as Tank1 shows further down.
        HXCnst::CreatePresentedObjectAttributeSet(object);
        HXCnst::GetAttributeSet(object, HXCnst::kPresentedObjectSet)
            ->Item(HXPresentedObjectProxy::kServerId)
            ->SetValue(serverId);
    }
    std::string Path(const std::string& name) {
        return platform.Files().GetSpecialFolder(SpecialFolder::Temporary) + "\\" + name;
    }
    // The names of every attribute set in the saved file, below and on the document.
    std::vector<std::string> SetsInFile(const std::string& path) {
        const auto copy = engine->OpenDocument(path, true);
        std::vector<std::string> names;
        // Held in a std::function because the lambda calls itself by name while walking down the
        // held objects.
        const std::function<void(EngineObject&)> collect = [&](EngineObject& object) {
            // A document is listed under a fixed word instead of its name, so copies saved under
            // different names can be compared.
            for (const auto& name : object.AttributeSetNames())
                names.push_back((IsRuzDocumentType(object.Kind()) ? "document" : object.NameText()) + ":" + name);
            for (const auto& child : object.HeldObjects()) collect(*child.Value);
        };
        collect(*copy);
        // Closed without saving; a copy left open would upset the count of held objects in
        // ExpectStateGivenBack.
        copy->Close(false);
        return names;
    }
    void EmphasiseReadOnlyDrawing() {
        proxy.SetReadOnly(true);
        application->SetOptions(kEmphasis, Variant(true));
        // Cleared last, so that the list starts with what the operation under test sets and not
        // with this preparation.
        emphasisSet->clear();
    }
    // Takes the emphasis that was in force before the call; the read-only flag must be on and the
    // permission for own files off in either case. The engine may hold just the one original
    // document.
    void ExpectStateGivenBack(bool emphasis) {
        EXPECT_TRUE(proxy.ReadOnly());
        EXPECT_EQ(application->Options(kEmphasis), Variant(emphasis));
        EXPECT_FALSE(application->AllowOwnDrawingFiles());
        EXPECT_EQ(engine->HeldObjects().Count(), 1) << "the copy is closed";
    }
    std::vector<std::string> ReportContexts() {
        std::vector<std::string> contexts;
        for (const auto& error : platform.Trace().Errors()) contexts.push_back(error.Context);
        return contexts;
    }

    // Must be declared before the application, because members are initialised in declaration
    // order and the application's options take a copy of this pointer.
    std::shared_ptr<std::vector<bool>> emphasisSet = std::make_shared<std::vector<bool>>();
    std::shared_ptr<CHXDwgApp> application = MakeEmphasisRecordingApp(emphasisSet);
    HXDocument proxy;
};

TEST_F(HXDocumentPublishTest, ExportStripsAnOwnKindCopyOnlyAndGivesTheDrawingStateBack) {
    const std::vector<std::string> everySet =
        SetsInFile((document->SaveAs(Path("original.qbn")), Path("original.qbn")));
    ASSERT_FALSE(everySet.empty());
    // Upper and lower case extensions both count as the own kind and lose their sets; the dwg copy
    // keeps the same list as the original.
    for (const auto& [file, stripped] :
         std::vector<std::pair<std::string, bool>>{{"copy.QBN", true}, {"copy.qbn", true}, {"copy.dwg", false}}) {
        SCOPED_TRACE(file);
        EmphasiseReadOnlyDrawing();
        proxy.Export(Path(file));
        EXPECT_EQ(SetsInFile(Path(file)), stripped ? std::vector<std::string>() : everySet);
        ExpectStateGivenBack(true);
        // Off while the copy is written, then back on. The list is emptied for each file, so it
        // shows one export at a time.
        EXPECT_EQ(*emphasisSet, (std::vector<bool>{false, true}));
    }
    // Stripping touches the saved copy; the open drawing must still carry its sets afterwards.
    EXPECT_EQ(RenderTree(*document).find("HXAnnotationItem") != std::string::npos, true)
        << "the drawing keeps its sets";
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXDocumentPublishTest, AFailedSaveIsReportedAndGivesTheDrawingStateBack) {
    EmphasiseReadOnlyDrawing();
    // The folder does not exist, so the save itself fails after the state has been changed.
    proxy.Export(Path("no such folder\\copy.qbn"));
    ExpectStateGivenBack(true);
    EXPECT_EQ(ReportContexts(), (std::vector<std::string>{"IHXDocument::Export"}));

    // The emphasis goes back to the value it had, also when it was off before a failed publish.
    application->SetOptions(kEmphasis, Variant(false));
    emphasisSet->clear();
    EXPECT_EQ(proxy.PublishEx(Path("no such folder\\copy.qbn"), true), "");
    ExpectStateGivenBack(false);
    // PublishEx was called with true, so the emphasis goes on for the save and returns to off even
    // though the save failed.
    EXPECT_EQ(*emphasisSet, (std::vector<bool>{true, false}));
    // The trace was not cleared in between, so the failed export is still listed first.
    EXPECT_EQ(ReportContexts(), (std::vector<std::string>{"IHXDocument::Export", "IHXDocument_PublishEx"}));
}

TEST_F(HXDocumentPublishTest, PublishListsEquipmentAndConnectorsInSheetOrderAndLeavesOutWhatFails) {
    // The valve is represented but is an annotation item, neither equipment nor connector, so it
    // is passed over without a report.
    const auto symbolItem = sheet->Add(ruzSymbol2d, "Valve1");
    Represent(symbolItem, ProxyTypes::AnnotationItem, "V-1");
    // The tank is tagged as equipment but lacks the presented object set. It is reported and left
    // out, and the other items are still listed.
    const auto unrepresented = sheet->Add(ruzSymbol2d, "Tank1");
    TestItemProxy::Tag(unrepresented, ProxyTypes::EquipmentItem, "T-1");
    proxy.SetReadOnly(true);
    application->SetOptions(kEmphasis, Variant(false));
    emphasisSet->clear();

    const std::string published = proxy.PublishEx(Path("copy.qbn"), true);

    EXPECT_EQ(published,
              "<PublishedDwg>"
              "<IDwgRepresentation ServerID=\"P-1\" GraphicOID=\"Sheet1/Pump1\"/>"
              "<IDwgRepresentation ServerID=\"C-1\" GraphicOID=\"Sheet1/Connector1\"/>"
              "</PublishedDwg>");
    EXPECT_EQ(*emphasisSet, (std::vector<bool>{true, false}));
    ExpectStateGivenBack(false);
    EXPECT_EQ(SetsInFile(Path("copy.qbn")), std::vector<std::string>());
    EXPECT_EQ(ReportContexts(), (std::vector<std::string>{"AppendPublishedId"}));

    EXPECT_EQ(proxy.Publish(Path("copy.dwg")), "");
    // The list continues from the PublishEx call: true and false came from there, and Publish adds
    // false for the save and false again when giving the old value back.
    EXPECT_EQ(*emphasisSet, (std::vector<bool>{true, false, false, false}));
}

TEST_F(HXDocumentPublishTest, FileExtensionIsFoundFromTheRightOverTheWholePath) {
    // The part returned keeps its dot and its case, so a caller comparing it has to allow for
    // ".QBN" and ".qbn". Without a dot the result is empty, and for "plant." it is the bare dot.
    for (const auto& [path, extension] : std::vector<std::pair<std::string, std::string>>{
             {"C:\\drawings\\plant.QBN", ".QBN"}, {"C:\\v1.2\\plant", ".2\\plant"}, {"plant", ""}, {"plant.", "."}})
        EXPECT_EQ(HXDocument::FileExtensionOf(path), extension) << path;
}

TEST_F(HXDocumentPublishTest, PrintOutHandsItsSixValuesOnInOrder) {
    // All six differ, one of them being empty, so two arguments swapped or dropped on the way
    // would show in the comparison.
    const std::vector<Variant> values{Variant(1), Variant("printer"), Variant(true),
                                      Variant(),  Variant(2.5),       Variant(3)};
    proxy.PrintOut(values[0], values[1], values[2], values[3], values[4], values[5]);
    EXPECT_EQ(document->PrintOuts(), (std::vector<std::vector<Variant>>{values}));

    // A proxy with no document attached ignores the call: nothing is printed, so the count stays
    // at one, and nothing is reported.
    HXDocument detached;
    detached.PrintOut(values[0], values[1], values[2], values[3], values[4], values[5]);
    EXPECT_EQ(document->PrintOuts().size(), 1u);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

}  // namespace
