/*
 * Covers both directions of a drawing's XML: writing its attributes as a Document element, and
 * loading such an element with its items into the engine. Load parses a text, sets the context's
 * state and calls ReadState on the proxy; the application's proxy maker then answers items with
 * LoadedItemProxy, whose callback lets a test act in the middle of the load. The state separates a
 * change to an existing drawing from a new one, which also gets window, status bar and style
 * resource work. Failures are read from the trace through Reported, and the last test repeats a
 * full load with one engine call failing at a time.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/RegistryTools.h"
#include "documents/HXDocument.h"
#include "layers/CLayerSvcs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TestItemProxy.h"
#include "tests/support/WatchedApplication.h"
#include "xml/XML_IO.h"
#include "xml/XmlDom.h"
#include "xml/XmlReaders.h"

namespace {

// The value does not fit a positive int32_t, so it is written unsigned and cast; the error number
// compared with it is negative.
constexpr int32_t kSeveralSheetsError = static_cast<int32_t>(0x80040082u);
// The context under which a load that answers false is reported.
constexpr const char* kLoadFailed = "HXDocument::IHXObject_ReadState";
// Ends in a backslash because the tests append the value name directly, such as "DocWindowWidth".
constexpr const char* kWindowKey = "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application\\WindowPosition\\";

// An item proxy that reads only its server reference, then lets the test act on what was built.
class LoadedItemProxy : public TestItemProxy {
public:
    explicit LoadedItemProxy(std::function<void(LoadedItemProxy&)> onRead) : onRead_(std::move(onRead)) {}
    bool ReadState(const Variant& state, const Variant&) override {
        const auto element = XML_Utilities::NodeFromVariant(state);
        const auto set = HXCnst::GetAttributeSet(RUZobject(), HXCnst::kAnnotationItemSet);  // made by the factory
        RuzRequire(set).Item("ServerId")->SetValue(XML_IO::getAttributeAsString(element->Node, "ServerReference"));
        // Runs after the server id is stored, so a callback can tell the items apart by ServerId.
        if (onRead_) onRead_(*this);
        return true;
    }

private:
    std::function<void(LoadedItemProxy&)> onRead_;
};

// The symbol library, a folder of the test's choosing, and what each item read does.
struct LoadingWatch {
    // Shared with the application, which is why the fixture can still choose the folder after the
    // application has been built.
    std::shared_ptr<FolderLibrary> library = std::make_shared<FolderLibrary>();
    std::function<void(LoadedItemProxy&)> onRead;
};

// The application whose items read as LoadedItemProxy and whose symbol library is the watch's.
std::shared_ptr<CHXDwgApp> MakeLoadingApp(const std::shared_ptr<LoadingWatch>& loading) {
    const auto watch = std::make_shared<ApplicationWatch>();
    watch->symbolLibrary = loading->library;
    auto application = MakeWatchedApplication(watch);
    // Captures the watch and not the callback, so a test may set or replace onRead at any time.
    // Each proxy gets its own copy when it is made, and a replacement counts for the items made
    // after it.
    application->SetProxyMaker([loading](int32_t type) -> ObjectPtr {
        if (type == ProxyTypes::AnnotationItem || type == ProxyTypes::Connector)
            return std::make_shared<LoadedItemProxy>(loading->onRead);
        // The document's own proxy is not made here: for types answered with null the application
        // falls back on its own making, which gives the fixture a real HXDocument.
        return nullptr;
    });
    return application;
}

std::string Item(const std::string& serverId, const std::string& subClass = "<Symbol/>") {
    // A symbol brings a line as its drawing, while an item with another subclass, such as a
    // connector, is written without a primitive.
    const std::string primitive = subClass == "<Symbol/>" ? R"(<Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive>)" : "";
    return R"(<AnnotationElement ServerReference=")" + serverId + R"("><SubClass>)" + subClass + "</SubClass>" +
           primitive + "</AnnotationElement>";
}

// The attributes of the only element of a text, as name=value in document order; "children" marks
// an element that has any.
std::vector<std::string> AttributesOf(const std::string& text) {
    const auto parsed = ParseXml(text);
    std::vector<std::string> attributes;
    for (const auto& attribute : parsed->first_child().attributes())
        attributes.push_back(std::string(attribute.name()) + "=" + attribute.value());
    // The mark comes last in the list, so a comparison without "children" also proves that the
    // element is empty.
    if (parsed->first_child().first_child()) attributes.push_back("children");
    return attributes;
}

// Document1, client id "DOC1", with its proxy from the factory; the context works on it for a
// message that is not a reply.
class HXDocumentXmlTest : public EngineFixture {
protected:
    // Tag and attribute set come before the factory call, because a proxy attached to a drawing
    // without the set would answer with defaults. The context is given the same drawing and sheet
    // as the proxy, so both work on one target.
    HXDocumentXmlTest() {
        application->SetRUZApplication(engine);
        application->AppOptions().LoadOptions();
        engine->SetDbserver(application);
        XML_IO::Initialise(application);
        TestItemProxy::Tag(document, ProxyTypes::Document);
        set = HXCnst::CreateDocumentAttributeSet(document);
        set->Item("ClientId")->SetValue("DOC1");
        proxy = std::dynamic_pointer_cast<HXDocument>(application->NewProxyFromObject(document));
        context->SetRUZApplication(engine);
        context->SetIHXApplication(application);
        context->SetDocument(document);
        context->SetSheet(sheet);
        loading->library->path = TemporaryPath("Symbols");
    }

    std::string TemporaryPath(const std::string& below) {
        return platform.Files().GetSpecialFolder(SpecialFolder::Temporary) + "\\" + below;
    }

    // Hands ReadState the first element of the text, wrapped together with its parsed document.
    // The default state is that of a change to an existing drawing; tests of a new drawing pass
    // Construct.
    bool Load(const std::string& text, int32_t state = ContextState::Modify) {
        const auto parsed = ParseXml(text);
        context->SetState(state);
        return proxy->ReadState(Variant(std::make_shared<XmlNodeObject>(parsed, parsed->first_child())),
                                Variant(context));
    }
    Variant Stored(const std::string& name) { return set->Item(name)->Value(); }
    IRuzSheetSetup& SheetLayout() { return *sheet->SheetSetup(); }
    // The reports but those of the missing workspace, whose style the layer services ask for.
    std::vector<std::string> Reported() {
        auto contexts = ErrorContexts(platform.Trace());
        // Removes every occurrence, so the tests can compare the remaining contexts exactly,
        // however often the style was asked for.
        std::erase(contexts, "CHXDwgApp::NonEditableStyle");
        return contexts;
    }
    // Takes the length of the history noted before a load and returns what was added since, as the
    // history also holds earlier texts.
    std::vector<std::string> StatusTexts(size_t from) {
        const auto& history = engine->StatusBarHistory();
        return {history.begin() + static_cast<std::ptrdiff_t>(from), history.end()};
    }

    TestServer server;  // the client library behind the number formatter
    // Has to stand before the application, which is built from it.
    std::shared_ptr<LoadingWatch> loading = std::make_shared<LoadingWatch>();
    std::shared_ptr<CHXDwgApp> application = MakeLoadingApp(loading);
    std::shared_ptr<IRuzAttributeSet> set;
    std::shared_ptr<HXDocument> proxy;
    std::shared_ptr<HXContext> context = std::make_shared<HXContext>();
};

// ---- writing -----------------------------------------------------------------------------------

TEST_F(HXDocumentXmlTest, WritesTheDrawingsAttributesInOrderAndNothingElse) {
    // Positions 1 and 2 are the diagram id, written as ServerReference, and the name.
    set->Item(1)->SetValue("D7");
    set->Item(2)->SetValue("Unit 7");
    set->Item("DocumentStatus")->SetValue("2");
    set->Item("ReadOnly")->SetValue(true);
    set->Item("DocumentCase")->SetValue(3);
    // -2 is the custom sheet size. With it height and width are written too; with a named size
    // such as 31, IsoA3Wide, they are left out, as the second half shows with the same height and
    // width still set.
    SheetLayout().SetSheetSizeOption(-2);
    SheetLayout().SetSheetHeight(0.42);
    SheetLayout().SetSheetWidth(0.594);
    Variant text("");
    EXPECT_TRUE(proxy->WriteState(text, true));
    EXPECT_EQ(AttributesOf(text.ToText()),
              (std::vector<std::string>{"Name=Unit 7", "ServerReference=D7", "Status=2", "ReadOnly=True", "Case=3",
                                        "SheetSizeOption=CustomSheetSize", "SheetHeight=0.42", "SheetWidth=0.594"}));

    // Without a diagram id the drawing is identified by its client id with "!" in front, so "DOC1"
    // is written as "!DOC1". The empty name leaves no attribute at all, while a false ReadOnly is
    // still written.
    set->Item(1)->SetValue("");
    set->Item(2)->SetValue("");
    set->Item("ReadOnly")->SetValue(false);
    SheetLayout().SetSheetSizeOption(31);
    Variant again("");
    proxy->WriteState(again, false);
    EXPECT_EQ(AttributesOf(again.ToText()), (std::vector<std::string>{"ClientId=!DOC1", "Status=2", "ReadOnly=False",
                                                                      "Case=3", "SheetSizeOption=IsoA3Wide"}));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXDocumentXmlTest, ANodeGetsANewLastChildATextTheElementAppendedAndASecondSheetFails) {
    const auto message = ParseXml("<Message><First/></Message>");
    // The kind of value handed in decides where the element goes: a node gets it as a new last
    // child, a text gets it appended, and what was there before stays.
    Variant node(std::make_shared<XmlNodeObject>(message, message->first_child()));
    proxy->WriteState(node, false);
    EXPECT_EQ(std::string(message->first_child().last_child().name()), "Document");
    EXPECT_EQ(std::string(message->first_child().first_child().name()), "First");

    Variant text("<Earlier/>");
    proxy->WriteState(text, false);
    EXPECT_TRUE(text.ToText().starts_with("<Earlier/><Document ")) << text.ToText();

    document->AddSheet();
    Variant refused("");
    // The error reaches the caller and is not merely reported, so a drawing with two sheets cannot
    // be written by mistake.
    EXPECT_EQ(ErrorNumberOf([&] { proxy->WriteState(refused, false); }), kSeveralSheetsError);
}

// ---- loading: the drawing's own attributes -----------------------------------------------------

TEST_F(HXDocumentXmlTest, NothingToReadIsDoneAtOnce) {
    EXPECT_TRUE(proxy->ReadState(Variant(), Variant(context)));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXDocumentXmlTest, WithoutPrivilegesTheLoadStopsAfterReferenceNameAndClassAndEndsTheExcursion) {
    // The element has no Privileges and the fixture stored none. What is read before that point is
    // kept, id map included; what comes after it is not applied, so Case stays 0 and the sheet
    // size 31.
    EXPECT_FALSE(Load(R"(<Document ServerReference="D9" Status="1" Name="Unit 9" DiagramClass="PFD" Case="4"
                                   SheetSizeOption="IsoA4"/>)"));
    EXPECT_EQ(proxy->DiagramId(), "D9");
    EXPECT_EQ(proxy->Status(), "1");
    EXPECT_EQ(proxy->DiagramName(), "Unit 9");
    EXPECT_EQ(proxy->DiagramType(), "PFD");
    EXPECT_NE(application->GetDocumentAnnotationMap("D9", "1"), nullptr);
    EXPECT_EQ(proxy->Case(), 0);
    EXPECT_EQ(SheetLayout().SheetSizeOption(), 31);
    EXPECT_EQ(Reported(), std::vector<std::string>{kLoadFailed});
    // Constraint calculation is switched off during a load. It has to be on again even when the
    // load ends early.
    EXPECT_TRUE(document->ConstraintCalculation());
}

TEST_F(HXDocumentXmlTest, PrivilegesAndTheReadOnlyFlagDecideTogetherWhetherTheDrawingIsReadOnly) {
    const struct {
        const char* Attributes;
        int32_t StoredBefore, StoredAfter;
        bool ReadOnly;
    } cases[] = {
        {R"(Privileges="384")", 1, 384, true},                   // no "Author" bit
        {R"(Privileges="1" ReadOnly="true")", 0, 1, true},       // read-only even for an author
        {R"(Privileges="0")", 1, 1, false},                      // 0 keeps the stored mask
        {R"(Privileges="-5" ReadOnly="False")", 385, 385, false},  // so does a negative one
    };
    // The cases run on one drawing in turn. The second leaves the read-only flag set and the third
    // has no ReadOnly attribute, so its false shows that the flag is worked out anew on each load.
    for (const auto& c : cases) {
        set->Item("Privileges")->SetValue(c.StoredBefore);
        EXPECT_TRUE(Load(std::string("<Document ") + c.Attributes + "/>")) << c.Attributes;
        EXPECT_EQ(Stored("Privileges").ToInt32(), c.StoredAfter) << c.Attributes;
        EXPECT_EQ(proxy->ReadOnly(), c.ReadOnly) << c.Attributes;
    }
    EXPECT_TRUE(Reported().empty());
}

TEST_F(HXDocumentXmlTest, AnElementThatSaysLittleLeavesTheIdentityAndResetsTheSheetSize) {
    set->Item(1)->SetValue("D1");
    application->DocumentMaps()->Add("D1", "!DOC1");
    SheetLayout().SetSheetSizeOption(5);
    // The empty reference must not overwrite "D1" or lose its id map. The sheet size is treated
    // differently: an element that names none sets it back from 5 to 31.
    EXPECT_TRUE(Load(R"(<Document ServerReference="" Privileges="1" Case="6" Parent="SET4"/>)"));
    EXPECT_EQ(proxy->DiagramId(), "D1");
    EXPECT_NE(application->GetDocumentAnnotationMap("D1", ""), nullptr);
    EXPECT_EQ(SheetLayout().SheetSizeOption(), 31);
    EXPECT_EQ(proxy->Case(), 6);
    EXPECT_EQ(proxy->DocumentSetId(), "SET4");

    // The size name is matched without regard to case and gives -2. The empty width ends as 0.42
    // and not as 0, and the missing Parent clears the "SET4" of the load before.
    EXPECT_TRUE(Load(R"(<Document Privileges="1" SheetSizeOption="customsheetsize" SheetHeight="0.5" SheetWidth=""/>)"));
    EXPECT_EQ(SheetLayout().SheetSizeOption(), -2);
    EXPECT_DOUBLE_EQ(SheetLayout().SheetHeight(), 0.5);
    EXPECT_DOUBLE_EQ(SheetLayout().SheetWidth(), 0.42);
    EXPECT_EQ(proxy->DocumentSetId(), "");
    EXPECT_TRUE(Reported().empty());
}

TEST_F(HXDocumentXmlTest, FilteredCategoriesAreHiddenEmptyPartsIncluded) {
    const auto layers = proxy->LayerServices();
    for (const char* layer : {"A", "_#A", "B", "_#B", "C"}) layers->CreateLayer(layer);
    // The list is split at semicolons, so "A;;B" gives "A", an empty part and "B". The empty part
    // must neither stop the load nor hide the unrelated C.
    EXPECT_TRUE(Load(R"(<Document Privileges="1" Filtered="A;;B"/>)"));
    EXPECT_FALSE(layers->CategoryVisible("A"));
    EXPECT_FALSE(layers->CategoryVisible("B"));
    EXPECT_TRUE(layers->CategoryVisible("C"));
}

// ---- loading: a new drawing --------------------------------------------------------------------

TEST_F(HXDocumentXmlTest, ANewDrawingIsShownAndItsProgressCountsEveryChildNode) {
    RegistryTools::SetDWORDValue(RegistryRoot::CurrentUser, std::string(kWindowKey) + "DocWindowWidth", "", 640);
    RegistryTools::SetDWORDValue(RegistryRoot::CurrentUser, std::string(kWindowKey) + "DocWindowHeight", "", 480);
    // Starts as true so that the check below also fails if the callback never runs.
    bool calculatingWhileLoading = true;
    loading->onRead = [&](LoadedItemProxy&) { calculatingWhileLoading = document->ConstraintCalculation(); };
    const int32_t objectsBefore = sheet->HeldObjects().Count();
    const size_t statusBefore = engine->StatusBarHistory().size();
    engine->Calls().StartMemberLog();

    // The element has three child nodes: two items and the text "note" between them. The progress
    // counts to 3, but two objects are added to the sheet.
    EXPECT_TRUE(Load(R"(<Document Name="Unit 7" Privileges="1">)" + Item("1") + "note" + Item("2") + "</Document>",
                     ContextState::Construct));
    EXPECT_EQ(sheet->HeldObjects().Count(), objectsBefore + 2);
    EXPECT_FALSE(calculatingWhileLoading);
    EXPECT_TRUE(document->ConstraintCalculation());
    EXPECT_EQ(StatusTexts(statusBefore),
              (std::vector<std::string>{"Loading Document Unit 7...", "Loading Document Unit 7 - Item 1 of 3",
                                        "Loading Document Unit 7 - Item 2 of 3", "Loading Document Unit 7 - Item 3 of 3",
                                        ""}));
    // The engine's collections count from 1, so this is the drawing's first window.
    EngineWindow& window = *document->WindowsList().Items().Item(1);
    EXPECT_EQ(window.WindowState(), 0);
    EXPECT_EQ(window.Width(), 640);
    EXPECT_EQ(window.Height(), 480);
    EXPECT_EQ(window.Fits(), 1);
    EXPECT_EQ(window.Member48Calls(), 1);
    const auto& log = engine->Calls().MemberLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Member39"), log.end());
    // No "StyleResource" folder in the symbol library: reported, and the load went on.
    EXPECT_EQ(Reported(), std::vector<std::string>{"HXDocument::StyleResourceFolder"});

    const size_t statusAfterFirst = engine->StatusBarHistory().size();
    // An existing drawing is changed here, with NoViewFit set: no progress is shown and the window
    // is not fitted a second time.
    EXPECT_TRUE(Load(R"(<Document Name="Unit 7" Privileges="1" NoViewFit="1">)" + Item("3") + "</Document>"));
    EXPECT_EQ(StatusTexts(statusAfterFirst), std::vector<std::string>{});
    EXPECT_EQ(window.Fits(), 1);
}

TEST_F(HXDocumentXmlTest, AMaximisedOrMissingWindowDoesNotStopTheLoad) {
    // The stored state 1 leads to window state 2, maximised. The stored size is then not applied,
    // so the width stays 800 instead of 640.
    RegistryTools::SetDWORDValue(RegistryRoot::CurrentUser, std::string(kWindowKey) + "DocWindowState", "", 1);
    RegistryTools::SetDWORDValue(RegistryRoot::CurrentUser, std::string(kWindowKey) + "DocWindowWidth", "", 640);
    RegistryTools::SetDWORDValue(RegistryRoot::CurrentUser, std::string(kWindowKey) + "DocWindowHeight", "", 480);
    EngineWindow& window = *document->WindowsList().Items().Item(1);
    EXPECT_TRUE(Load(R"(<Document Name="N" Privileges="1" NoViewFit="1"/>)", ContextState::Construct));
    EXPECT_EQ(window.WindowState(), 2);
    EXPECT_EQ(window.Width(), 800);
    EXPECT_EQ(window.Fits(), 0);

    // With no window left there is nothing to size or fit, yet the load succeeds and still clears
    // the status bar. The reference taken above is not used past this point.
    document->WindowsList().Items().Clear();
    EXPECT_TRUE(Load(R"(<Document Name="N" Privileges="1"/>)", ContextState::Construct));
    EXPECT_EQ(engine->StatusBar(), "");
}

TEST_F(HXDocumentXmlTest, StyleResourcesOfTheSymbolLibraryAreAddedInListingOrder) {
    auto& files = platform.Files();
    const std::string folder = loading->library->path + "\\StyleResource";
    files.CreateFolder(loading->library->path);
    files.CreateFolder(folder);
    // A folder whose name ends like a resource file. It must not be added, as the list takes
    // files.
    files.CreateFolder(folder + "\\inner.rsc");
    for (const char* name : {"c.txt", "b.rsc", "a.QBN", "noextension"})
        files.OpenTextFile(folder + "\\" + name, TextFileMode::ForWriting, true, TextFileFormat::Ascii)->Close();

    EXPECT_TRUE(Load(R"(<Document Privileges="1"/>)", ContextState::Construct));
    // The files were created as c, b, a, but the paths come as a.QBN, b.rsc. The text file and the
    // name without an extension are passed over.
    EXPECT_EQ(document->StyleResourceList().Paths(), (std::vector<std::string>{folder + "\\a.QBN", folder + "\\b.rsc"}));
    EXPECT_TRUE(Reported().empty());

    // Only a new drawing takes them.
    EXPECT_TRUE(Load(R"(<Document Privileges="1"/>)"));
    // The count is still 2: a second load in the Modify state neither adds the files again nor
    // removes them.
    EXPECT_EQ(document->StyleResourceList().Paths().size(), 2u);
}

// ---- loading: a new name -----------------------------------------------------------------------

TEST_F(HXDocumentXmlTest, ANeverSavedServerDrawingIsSavedUnderItsNewNameWithTheBeforeSaveFlagSetMeanwhile) {
    set->Item(1)->SetValue("D7");
    EXPECT_TRUE(Load(R"(<Document Name="P/ID 7" Privileges="1"/>)"));
    // The folder is named after the client id and the file after the drawing, with the slash,
    // which cannot stand in a file name, replaced: "P/ID 7" becomes "P_ID 7".
    const std::filesystem::path saved = platform.TemporaryFolder() / "DOC1" / "P_ID 7";
    ASSERT_TRUE(std::filesystem::is_regular_file(saved));
    EXPECT_EQ(document->FullName(), TemporaryPath("DOC1\\P_ID 7"));
    std::ifstream file(saved);
    std::stringstream contents;
    contents << file.rdbuf();
    // The flag is looked for in the saved file because it is set just for the time of the save.
    // Read from the proxy afterwards it is false again.
    EXPECT_NE(contents.str().find("attribute \"IgnoreBeforeSave\" 11 True"), std::string::npos) << contents.str();
    EXPECT_FALSE(proxy->IgnoreBeforeSave());

    // Saved now, and the name is unchanged: no second save.
    engine->Calls().StartMemberLog();
    EXPECT_TRUE(Load(R"(<Document Name="P/ID 7" Privileges="1"/>)"));
    const auto& log = engine->Calls().MemberLog();
    EXPECT_EQ(std::find(log.begin(), log.end(), "SaveAs"), log.end());
    EXPECT_TRUE(Reported().empty());
}

TEST_F(HXDocumentXmlTest, AFailingSaveClearsTheBeforeSaveFlagAndIsReported) {
    set->Item(1)->SetValue("D7");
    std::filesystem::create_directories(platform.TemporaryFolder() / "DOC1" / "Unit 7");  // in the file's way
    // A directory stands where the file should go, so the save fails. The load still succeeds and
    // keeps the new name, and the flag must be cleared on this path as well, or it would stay set
    // for later saves.
    EXPECT_TRUE(Load(R"(<Document Name="Unit 7" Privileges="1"/>)"));
    EXPECT_EQ(proxy->DiagramName(), "Unit 7");
    EXPECT_FALSE(proxy->IgnoreBeforeSave());
    EXPECT_EQ(Reported(), std::vector<std::string>{"ChangeDiagramName"});
}

TEST_F(HXDocumentXmlTest, AClientIdThatCannotNameOneTemporaryFolderSavesNothing) {
    set->Item(1)->SetValue("D7");
    // The client id becomes a folder name below the temporary folder. These values would point at
    // that folder itself, above it or more than one level down, so the save is refused before
    // anything is created.
    for (const char* clientId : {"..", ".", "a\\b", "a/b"}) {
        platform.Trace().Clear();
        set->Item("ClientId")->SetValue(clientId);
        // The name is the same in each round, but the drawing has never been saved, so the save is
        // tried and reported again. That is why the trace is cleared per round.
        EXPECT_TRUE(Load(R"(<Document Name="Escaped" Privileges="1"/>)")) << clientId;
        EXPECT_EQ(Reported(), std::vector<std::string>{"ChangeDiagramName"}) << clientId;
        EXPECT_EQ(proxy->DiagramName(), "Escaped");
    }
    EXPECT_TRUE(std::filesystem::is_empty(platform.TemporaryFolder()));
    EXPECT_EQ(document->FullName(), "");
}

// ---- loading: a comparison ---------------------------------------------------------------------

TEST_F(HXDocumentXmlTest, ACompareLoadPutsItsItemsAndTheirDependantsOnTheCompareLayersAtTheBack) {
    // A layer of the test's own is active, to show that the load moves items to the compare layers
    // without making one of those active.
    const auto active = sheet->LayerList().AddLayer("Working");
    sheet->LayerList().SetActive(active);
    const auto pumpLabel = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d));
    // Item 12 counts as deleted, so it belongs on "_COMPAREDELETED" and not on "_COMPARE".
    application->Highlighter().SetDeletedObjects({12});
    loading->onRead = [&](LoadedItemProxy& item) {
        const std::string serverId = item.ServerId();
        // Ties the fixture's label to the line of connector 13, which makes the label a dependant
        // that has to follow it to the compare layer.
        if (serverId == "13") label->AddTarget(RuzAs<IRuzConnector>(item.RUZobject())->LineString());
        if (serverId == "14") {  // stands for a symbol the server drew
            TestItemProxy::Tag(pump, ProxyTypes::AnnotationItem, "14");
            pumpLabel->AddTarget(pump);
            item.Attach(pump);
        }
    };
    std::string activeWhileLoading;
    // A copy is needed: the wrapper below replaces loading->onRead, and calling that member from
    // inside it would call itself.
    const auto onRead = loading->onRead;
    loading->onRead = [&](LoadedItemProxy& item) {
        activeWhileLoading = sheet->LayerList().ActiveLayer()->Name();
        onRead(item);
    };
    const int32_t objectsBefore = sheet->HeldObjects().Count();

    EXPECT_TRUE(Load(R"(<Document Privileges="1" ContentsDoc="77">)" + Item("11") + Item("12") +
                     Item("13", "<Connector/>") + Item("14") + "</Document>"));
    EXPECT_EQ(proxy->ComparedDiagramId(), "77");
    EXPECT_EQ(activeWhileLoading, "Working");
    std::vector<EngineDisplayOverride> compareEntries;
    for (const auto& entry : sheet->OverrideTable()->Entries())
        if (entry.Target.starts_with("_COMPARE")) compareEntries.push_back(entry);
    // The width is the float 0.002f widened to double, which differs slightly from the double
    // 0.002. The entries are compared exactly, so the expected value has to be made the same way.
    const double width = static_cast<double>(0.002f);
    // All three compare layers get their display override, "_COMPARESELECTED" too, although no
    // item of this load is put there.
    EXPECT_EQ(compareEntries, (std::vector<EngineDisplayOverride>{
                                  {"_COMPARE", 3, 0xCCCCCC, width, "", true, false, 11},
                                  {"_COMPAREDELETED", 3, 0xAAFFAA, width, "", true, false, 11},
                                  {"_COMPARESELECTED", 3, 0x8080FF, width, "", true, false, 11},
                              }));

    const auto& objects = sheet->HeldObjects();
    auto expectAtTheBack = [](const std::shared_ptr<EngineObject>& object, const std::string& layer) {
        EXPECT_EQ(object->Layer(), layer) << object->NameText();
        // A negative draw order is what being at the back means here, so the compared items lie
        // behind the drawing's own.
        EXPECT_LT(std::static_pointer_cast<EngineGraphic>(object)->DrawOrder(), 0) << object->NameText();
    };
    // The objects follow in the order of the elements: +1 is item 11, +2 the deleted item 12 and
    // +3 connector 13.
    expectAtTheBack(objects.Item(objectsBefore + 1), "_COMPARE");
    expectAtTheBack(objects.Item(objectsBefore + 2), "_COMPAREDELETED");
    expectAtTheBack(objects.Item(objectsBefore + 3), "_COMPARE");
    expectAtTheBack(label, "_COMPARE");
    expectAtTheBack(pump, "_COMPARE");
    expectAtTheBack(pumpLabel, "_COMPARE");
    EXPECT_EQ(objects.Item(objectsBefore + 4)->Layer(), "Default");  // the line the pump stood in for
    EXPECT_EQ(line->Layer(), "Default");
    EXPECT_TRUE(Reported().empty());

    // A second comparison clears the first one's items and adds no layer.
    const int32_t layerCount = sheet->LayerList().Items().Count();
    // Without a callback item 21 is merely built, and nothing is tied to the label or the pump
    // again.
    loading->onRead = nullptr;
    EXPECT_TRUE(Load(R"(<Document Privileges="1" ContentsDoc="78">)" + Item("21") + "</Document>"));
    EXPECT_EQ(sheet->LayerList().Items().Count(), layerCount);
    // The pump goes because item 14 was attached to it, and the label because it depended on
    // connector 13. The fixture's line belonged to neither and must survive.
    EXPECT_TRUE(pump->IsDetached());
    EXPECT_TRUE(label->IsDetached());
    EXPECT_FALSE(line->IsDetached());
    EXPECT_EQ(objects.Item(objects.Count())->Layer(), "_COMPARE");
    EXPECT_EQ(proxy->ComparedDiagramId(), "78");
}

// ---- failures ----------------------------------------------------------------------------------

// Every engine call of a load of a new, renamed drawing with a comparison is failed in turn, each
// time on a fresh drawing.
TEST_F(HXDocumentXmlTest, NoFailingEngineCallEscapesTheLoadOrLeavesConstraintsSuspendedOrTheSaveFlagSet) {
    // Counts the engine calls that clearing the save flag takes. The loop needs this number to
    // tell a failed clearing from a flag that was forgotten.
    const int64_t beforeClear = engine->Calls().Count();
    proxy->SetIgnoreBeforeSave(false);
    const int64_t clearCalls = engine->Calls().Count() - beforeClear;
    // Round k fails the k-th engine call of the load. The loop has no fixed end: it stops after
    // the first round in which no failure was injected, when k is past the last call. The limit of
    // 1000 guards against never getting there.
    for (int64_t k = 1;; ++k) {
        SCOPED_TRACE(k);
        ASSERT_LT(k, 1000);
        document->Close(false);
        document = engine->AddDocument();
        TestItemProxy::Tag(document, ProxyTypes::Document);
        set = HXCnst::CreateDocumentAttributeSet(document);
        set->Item("ClientId")->SetValue("DOC1");
        set->Item(1)->SetValue("D7");
        proxy = std::dynamic_pointer_cast<HXDocument>(application->NewProxyFromObject(document));
        context->SetDocument(document);
        context->SetSheet(document->ActiveSheet());
        platform.Trace().Clear();

        const int64_t failures = engine->Calls().FailuresInjected();
        // The log starts right before the load, so the k-th call has index k - 1 in it.
        engine->Calls().StartMemberLog();
        engine->Calls().FailCall(k);
        bool loaded = true;
        const std::string name = "Unit " + std::to_string(k);  // a file of its own for every save
        EXPECT_NO_THROW(loaded = Load(R"(<Document Name=")" + name + R"(" Privileges="1" ContentsDoc="77">)" +
                                          Item("11") + Item("12", "<Connector/>") + "</Document>",
                                      ContextState::Construct));
        // Disarmed before the checks, because they call the engine themselves and could otherwise
        // run into the failure.
        engine->Calls().Disarm();
        const bool injected = engine->Calls().FailuresInjected() != failures;
        const auto& log = engine->Calls().MemberLog();
        const auto failed = static_cast<size_t>(k - 1);
        // Only a failure of the very call that puts a state back may leave it as it was switched.
        const bool calculationRestoreFailed = injected && log.at(failed) == "ConstraintCalculation";
        // If the load never reached SaveAs, this is the length of the log. No failed index can lie
        // beyond that, so the flag then has to be clear without exception.
        const auto save = static_cast<size_t>(std::find(log.begin(), log.end(), "SaveAs") - log.begin());
        // Excuses the calls right after the save, which clear the flag. With SaveAs at index 20
        // and three clearing calls, a failure at 21, 22 or 23 may leave the flag set.
        const bool flagRestoreFailed = injected && failed > save && failed <= save + static_cast<size_t>(clearCalls);
        EXPECT_TRUE(calculationRestoreFailed || document->ConstraintCalculation());
        EXPECT_TRUE(flagRestoreFailed || !proxy->IgnoreBeforeSave());
        const auto reported = Reported();
        // The answer and the report must agree: a load that answers false is reported exactly once
        // under this context, and a successful one not at all.
        EXPECT_EQ(std::count(reported.begin(), reported.end(), kLoadFailed), loaded ? 0 : 1);
        // Stands after the checks, so the final round, a load without any failure, is checked as
        // well.
        if (!injected) break;
    }
}

}  // namespace
