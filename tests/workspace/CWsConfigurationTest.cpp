/*
 * Feeds canned server replies to a workspace configuration and checks what it takes from them:
 * project status, privileges, symbol library, style, warnings and load status. Load sets the reply
 * for the one server method involved and runs Initialize; the tests then read the configuration,
 * the recorded requests, the trace and the registry. Loads within one test share a configuration
 * object, so a second load also shows what the first leaves behind. Symbol paths are checked
 * against real folders below the platform's scratch directory, which therefore have to exist
 * before Load.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/RegistryTools.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/XmlText.h"
#include "workspace/CWsConfiguration.h"
#include "xml/XML_IO.h"

namespace {

namespace fs = std::filesystem;
constexpr char kConfigurationMethod[] = "DwgAppConfig::GetConfiguration";

class CWsConfigurationTest : public ServerTest {
protected:
    // Creates the folder behind C:\Symbols, so that replies naming this path load without a
    // warning. Tests that need another folder create it themselves before they call Load.
    void SetUp() override {
        XML_IO::Initialise(nullptr);
        session = server.OpenSession();
        fs::create_directories(Drive() / "Symbols");
    }
    // Real folder that plays drive C: of the simulated platform: C:\Mine is Drive() / "Mine".
    fs::path Drive() { return platform.Scratch() / "drives" / "C"; }
    void Reply(const std::string& xml) { server.Answer(kConfigurationMethod, ServerAnswer{.ResponseText = xml}); }
    // The reply has to be in place before Initialize, which makes the call and waits for its
    // answer.
    void Load(const std::string& xml) {
        Reply(xml);
        configuration->Initialize(session);
    }

    std::shared_ptr<IHXClientSession> session;
    // gtest builds a new fixture for each test, so state carries over between the loads of one
    // test but not between tests.
    std::shared_ptr<CWsConfiguration> configuration = std::make_shared<CWsConfiguration>();
};

TEST_F(CWsConfigurationTest, AsksForTheConfigurationWaitingAndReadsIt) {
    // Reader is listed twice in different case. The load must neither fail nor warn about it, and
    // the lookups below use lower case to show that privilege names ignore case.
    Load(R"(<Configuration ProjectStatus="asbuilt">
              <Privileges><Privilege Name="DRAWING_APPLICATION_AUTHOR"/><Privilege Name="Reader"/>
                          <Privilege Name="READER"/></Privileges>
              <SymbolLibrary Path="C:\Symbols"/>
              <NonEditableStyle BaseStyle="Thin" Color="red" Width="0.5" LinePattern="Dashed"/>
            </Configuration>)");
    // ASSERT rather than EXPECT, since the next line indexes the list and must not run when it is
    // empty.
    ASSERT_EQ(server.Server().Requests().size(), 1u);
    const ReceivedRequest& request = server.Server().Requests()[0];
    EXPECT_EQ(request.Component, "HXDBPFDSvcs.Main");
    EXPECT_EQ(request.Method, kConfigurationMethod);
    EXPECT_FALSE(request.DrawingCall);
    EXPECT_FALSE(request.Asynchronous);
    EXPECT_EQ(CanonicalXml(request.RequestText), "<Configuration/>");

    EXPECT_EQ(configuration->ProjectStatus(), eAsBuilt);
    EXPECT_TRUE(configuration->HasPrivilege("drawing_application_author"));
    EXPECT_TRUE(configuration->HasPrivilege("reader"));
    EXPECT_FALSE(configuration->HasPrivilege("Writer"));
    EXPECT_EQ(configuration->Path(), "C:\\Symbols");
    ASSERT_TRUE(configuration->Folder());
    EXPECT_EQ(configuration->Folder()->Path, "C:\\Symbols");
    EXPECT_EQ(configuration->NonEditableStyle().BaseStyle(), "Thin");
    // Red sits in the low byte of a colour, so "red" is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(configuration->NonEditableStyle().Color(), 0x0000FF);
    EXPECT_EQ(configuration->NonEditableStyle().Width(), 0.5);
    EXPECT_EQ(configuration->NonEditableStyle().Pattern(), "Dashed");
    EXPECT_EQ(configuration->WarningLevel(), 0);
    EXPECT_EQ(configuration->Warnings(), "");
    // A cleared configuration has 1 here, so 0 shows that the load got as far as asking for the
    // status.
    EXPECT_EQ(configuration->LoadStatus(), 0);
}

TEST_F(CWsConfigurationTest, ProjectStatusIgnoresCaseAndKeepsItsValueForUnknownTexts) {
    // The cases run in order on one configuration. After "subproject" has given eSubProject,
    // "Unknown" gives eProject: each load starts from the cleared status, so an unknown text keeps
    // that default and not the value of the load before.
    const std::pair<const char*, eProjectState> cases[] = {
        {R"(<Configuration ProjectStatus="PROJECT"/>)", eProject},
        {R"(<Configuration ProjectStatus="subproject"/>)", eSubProject},
        {R"(<Configuration ProjectStatus="Unknown"/>)", eProject},
        {R"(<Configuration/>)", eProject},
    };
    for (const auto& [xml, expected] : cases) {
        Load(xml);
        EXPECT_EQ(configuration->ProjectStatus(), expected) << xml;
    }
}

TEST_F(CWsConfigurationTest, BadStyleAttributesKeepTheClearedStyle) {
    // Neither attribute converts, and the load goes on with the cleared values. The valid library
    // path is needed for the level check at the end, because a missing library would raise the
    // level to 2 by itself.
    Load(R"(<Configuration><SymbolLibrary Path="C:\Symbols"/>
              <NonEditableStyle Color="mauve" Width="wide"/></Configuration>)");
    EXPECT_EQ(configuration->NonEditableStyle().BaseStyle(), "Normal");
    EXPECT_EQ(configuration->NonEditableStyle().Color(), 0x808080);
    EXPECT_EQ(configuration->NonEditableStyle().Width(), 0.00035);
    EXPECT_EQ(configuration->NonEditableStyle().Pattern(), "Continuous");
    EXPECT_EQ(configuration->WarningLevel(), 0);
}

TEST_F(CWsConfigurationTest, MissingOrInvalidSymbolLibrariesAreSeriousWarnings) {
    Load("<Configuration/>");
    EXPECT_EQ(configuration->WarningLevel(), 2);
    EXPECT_EQ(configuration->Warnings(), "No Symbol Library configured for this workspace");
    // Warnings start afresh with each load: the text is compared as a whole, so nothing of the
    // first load's message may remain in front of it.
    Load(R"(<Configuration><SymbolLibrary Path="C:\Nowhere"/></Configuration>)");
    EXPECT_EQ(configuration->WarningLevel(), 2);
    EXPECT_EQ(configuration->Warnings(),
              "Symbol Library path C:\\Nowhere is not valid. Please check your server configuration.");
    EXPECT_FALSE(configuration->Folder());
}

TEST_F(CWsConfigurationTest, TheRegistryOverrideWinsAndSetPathWritesTheOtherKey) {
    fs::create_directories(Drive() / "Mine");
    platform.Registry().PutString(RegistryRoot::CurrentUser, "Software\\Kelvantor\\Velmor Plantwork\\16.2\\ClientTools",
                                  "SymbolLibrary", "C:\\Mine");
    Load(R"(<Configuration><SymbolLibrary Path="C:\Symbols"/></Configuration>)");
    EXPECT_EQ(configuration->Path(), "C:\\Mine");

    // Reading and writing use different keys: the override comes from the 16.2 key, while SetPath
    // stores under 38.0. The path in force therefore stays C:\Mine after the call.
    configuration->SetPath("C:\\Elsewhere");
    EXPECT_EQ(configuration->Path(), "C:\\Mine");
    std::string stored;
    ASSERT_TRUE(RegistryTools::GetStringValue(RegistryRoot::CurrentUser,
                                              "Software\\Kelvantor\\Velmor Plantwork\\38.0\\ClientTools", stored,
                                              "SymbolLibrary"));
    EXPECT_EQ(stored, "C:\\Elsewhere");
}

TEST_F(CWsConfigurationTest, ARelativePathIsResolvedAgainstTheLibraryFolderLeavingTheCurrentFolder) {
    fs::create_directories(platform.Scratch() / "library" / "Symbols");
    // The current folder belongs to the whole process, so a load that left it changed would affect
    // unrelated code and later tests.
    const fs::path before = fs::current_path();
    Load(R"(<Configuration><SymbolLibrary Path="Symbols"/></Configuration>)");
    EXPECT_EQ(configuration->Path(), platform.Files().LibraryFolder() + "\\Symbols");
    EXPECT_EQ(configuration->WarningLevel(), 0);
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(CWsConfigurationTest, AReplicaRootMapsTheServerPathBelowIt) {
    // The stream is a temporary, so the file is written and closed before Load reads it. Its first
    // line gives the root, without the trailing backslash and blanks, and the drive letter becomes
    // a folder: C:\Symbols maps to C:\Replica\C\Symbols.
    std::ofstream(platform.Scratch() / "library" / "replication.cfg") << "C:\\Replica\\  \r\nignored\r\n";
    fs::create_directories(Drive() / "Replica" / "C" / "Symbols");
    Load(R"(<Configuration><SymbolLibrary Path="C:\Symbols"/></Configuration>)");
    EXPECT_EQ(configuration->Path(), "C:\\Replica\\C\\Symbols");
    EXPECT_EQ(configuration->WarningLevel(), 0);

    // A network path loses its leading backslashes below the root: \\srv\lib maps to
    // C:\Replica\srv\lib. That folder does not exist, so the server's own path is tried; it is not
    // valid either, and both messages remain, in that order.
    Load(R"(<Configuration><SymbolLibrary Path="\\srv\lib"/></Configuration>)");
    EXPECT_EQ(configuration->Warnings(),
              "The replicated symbol folder C:\\Replica\\srv\\lib was not found\r\n"
              "Symbol Library path \\\\srv\\lib is not valid. Please check your server configuration.");
    EXPECT_EQ(configuration->WarningLevel(), 2);  // the later step overwrites the level
}

TEST_F(CWsConfigurationTest, CallsThatDoNotCompleteLeaveAWarningAndAReport) {
    // An answer that leaves the call incomplete, with the error number and text to be reported for
    // it.
    struct Case {
        ServerAnswer answer;
        int32_t number;
        const char* text;
    };
    const Case cases[] = {
        {{.Status = DataServiceCallStatus::Error}, 9999, "Error executing DwgAppConfig::GetConfiguration DataService call"},
        {{.WaitedStatus = DataServiceCallStatus::Executing}, 9998,
         "DwgAppConfig::GetConfiguration DataService call is still executing"},
        {{.WaitedStatus = DataServiceCallStatus::NotStarted}, 9997,
         "DwgAppConfig::GetConfiguration DataService call has not started "},
    };
    for (const Case& c : cases) {
        // The trace gathers errors across the cases, so it is emptied to leave exactly one for
        // each. The warnings need no such step, as Initialize resets them.
        platform.Trace().Clear();
        server.Answer(kConfigurationMethod, c.answer);
        configuration->Initialize(session);
        EXPECT_EQ(configuration->WarningLevel(), 2);
        EXPECT_EQ(configuration->Warnings(),
                  std::string(" unexpected error retrieving workspace configuration - ") + c.text + "\r\n");
        ASSERT_EQ(platform.Trace().Errors().size(), 1u);
        EXPECT_EQ(platform.Trace().Errors()[0].Number, c.number);
        EXPECT_EQ(platform.Trace().Errors()[0].Source, "CWsConfiguration");
        EXPECT_EQ(platform.Trace().Errors()[0].Context, "CWsConfiguration::Initialize");
    }
}

TEST_F(CWsConfigurationTest, UnparsableRepliesAreReportedWithTheResponseText) {
    Load("<Configuration>");
    EXPECT_EQ(configuration->WarningLevel(), 2);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the parser's own wording after it is left open.
    EXPECT_EQ(configuration->Warnings().rfind(" XML error reading workspace configuration - ", 0), 0u);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].Message, "Information: Response text = <Configuration>");
    EXPECT_EQ(configuration->LoadStatus(), 1);  // the load stopped before asking for it
}

TEST_F(CWsConfigurationTest, NamespacePrefixesAreReportedAndTheParseGoesOn) {
    // The prefixed element is still recognised as SymbolLibrary, so its path arrives in spite of
    // the two reports.
    Load(R"(<Configuration xmlns:x="urn:x"><x:SymbolLibrary Path="C:\Symbols"/></Configuration>)");
    EXPECT_EQ(configuration->Path(), "C:\\Symbols");
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);  // the start and the end of the mapping
    // Spelled with a small w, unlike the source in the reports of Initialize; the comparison is
    // exact.
    EXPECT_EQ(errors[0].Source, "CwsConfiguration");
    EXPECT_EQ(errors[0].Message, "Unexpected call");
}

TEST_F(CWsConfigurationTest, ALoadStatusAboveOneStartsTheFrameworkServices) {
    platform.Components().SetLoadStatus(2);
    Load(R"(<Configuration><SymbolLibrary Path="C:\Symbols"/></Configuration>)");
    EXPECT_EQ(configuration->LoadStatus(), 2);
    ASSERT_TRUE(configuration->EFClientSvcs());

    // The second load must drop the services the first one started. This failure adds a warning
    // text but leaves the level at 0, unlike a missing symbol library.
    platform.Components().SetEFClientServicesFailing(true);
    Load(R"(<Configuration><SymbolLibrary Path="C:\Symbols"/></Configuration>)");
    EXPECT_FALSE(configuration->EFClientSvcs());
    EXPECT_EQ(configuration->Warnings(),
              " Unable to initialize the Engineering Framework Client Services -cannot start\r\n");
    EXPECT_EQ(configuration->WarningLevel(), 0);
}

TEST_F(CWsConfigurationTest, ClearForgetsTheLoadAndGreysTheStyle) {
    Load(R"(<Configuration ProjectStatus="AsBuilt"><Privilege Name="A"/><SymbolLibrary Path="C:\Symbols"/></Configuration>)");
    // Clear restores starting values that are not all zero or empty: AsBuilt goes back to
    // eProject, the load status to 1 and the colour to grey.
    configuration->Clear();
    EXPECT_FALSE(configuration->HasPrivilege("A"));
    EXPECT_EQ(configuration->Path(), "");
    EXPECT_FALSE(configuration->Folder());
    EXPECT_EQ(configuration->ProjectStatus(), eProject);
    EXPECT_EQ(configuration->LoadStatus(), 1);
    EXPECT_EQ(configuration->NonEditableStyle().Color(), 0x808080);
}

TEST(CLinearStyleDefTest, ColoursComeFromNamesOrNumbers) {
    // Numbers may be decimal or hexadecimal with the prefix &H in either case: "&HFF00" gives
    // 0x00FF00, which is green. The value of Blank has the top bit set and exceeds the positive
    // range of int32_t, hence the cast.
    const std::pair<const char*, int32_t> cases[] = {
        {"red", 0x0000FF}, {"WHITE", 0xFFFFFF}, {"Blank", static_cast<int32_t>(0x80000000u)},
        {"255", 0xFF},     {"&HFF00", 0x00FF00}, {"&hff", 0xFF},
    };
    CLinearStyleDef style;
    for (const auto& [text, colour] : cases) {
        style.SetColorFromString(text);
        EXPECT_EQ(style.Color(), colour) << text;
    }
    // A text that is neither name nor number throws before the colour changes, so the 0xFF of the
    // last case, "&hff", is still there.
    EXPECT_THROW(style.SetColorFromString("mauve"), AutomationError);
    EXPECT_EQ(style.Color(), 0xFF);
}

}  // namespace
