/*
 * Checks how the application's options are loaded, changed, gated by privileges and written back.
 * CountingApp is both the options object and its owner, so the options code runs without the full
 * application object. A test puts registry values in place first and then calls Start, which
 * builds a fresh CountingApp and loads it; LogOnWith comes after that, because the session belongs
 * to the new object. The effect of a change is then looked for in the option's value, the
 * registry, the engine's check marks and the refresh count.
 */
#include <gtest/gtest.h>

#include "UserServiceInclude/library/HXNames.h"
#include "app/ApplicationOptions.h"
#include "core/RegistryTools.h"
#include "platform/engine/EngineApplication.h"
#include "tests/support/ServerFixture.h"
#include "workspace/CHXDwgWorkspace.h"
#include "xml/XML_IO.h"

namespace {

constexpr int32_t CU = RegistryRoot::CurrentUser;
constexpr int32_t LM = RegistryRoot::LocalMachine;
const std::string kLabelOptions =
    "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application\\Environments\\Sketch\\LabelOptions\\";
const std::string kView = kLabelOptions + "View";
const std::string kPrint = kLabelOptions + "Print";
// This path names the application without the 380 that the label keys carry, so it cannot be built
// from the same prefix.
const std::string kPrefSet = "Software\\Veradeviru\\Applications\\VelmorQuobrinZUD.Application\\PrefSets\\VelmorQuobrin";

// The options with the fixture as their owner: the session as the application object makes it, the
// engine, and a count of the refreshes of the non-editable style.
class CountingApp : public ApplicationOptions::Owner, public ApplicationOptions {
public:
    // ApplicationOptions is a base class and is therefore constructed before workspace_ and
    // engine_. It may keep the owner reference it is given, but must not call through it until
    // this constructor has initialised the members.
    explicit CountingApp(std::shared_ptr<IRuzApplication> engine)
        : ApplicationOptions(static_cast<ApplicationOptions::Owner&>(*this)), engine_(std::move(engine)) {
        workspace_->SetApplication(HXNames::ApplicationName);
    }
    std::shared_ptr<CHXDwgWorkspace> Workspace() override { return workspace_; }
    std::shared_ptr<IRuzApplication> RUZApplication() override { return engine_; }
    void RefreshNonEditableStyleForAllDocuments() override { ++refreshes; }
    int refreshes = 0;

private:
    // Every CountingApp has a session of its own, so privileges from an earlier logon do not carry
    // over to the next Start.
    std::shared_ptr<CHXDwgWorkspace> workspace_ = CHXDwgWorkspace::Create();
    std::shared_ptr<IRuzApplication> engine_;
};

class CHXDwgAppOptionsTest : public ServerTest {
protected:
    // The number formatter the leader line width is read with, as the application object's start-up
    // sets it.
    void SetUp() override {
        AnswerPlainConfiguration(server, platform);
        XML_IO::Initialise(nullptr);
    }

    // Loads the options from the registry as the test left it, as the application object's start-up does.
    void Start() {
        // Calling Start again acts like a second program start: the option values are read anew,
        // while the registry and the engine with its check marks stay as they were.
        application = std::make_shared<CountingApp>(engine);
        application->LoadOptions();
    }
    // Logs on as a user holding the privileges.
    void LogOnWith(const std::string& privileges) {
        // The reply must be scripted before Connect, which fetches it. The privileges are pasted
        // in as raw XML, so the caller passes complete Privilege elements. Start must have run, as
        // the application pointer is null until then.
        server.Answer("DwgAppConfig::GetConfiguration",
                      ServerAnswer{.ResponseText = R"(<Configuration><SymbolLibrary Path="C:\Symbols"/><Privileges>)" +
                                                   privileges + "</Privileges></Configuration>"});
        application->Workspace()->Connect();
    }
    static bool KeyExists(int32_t root, const std::string& key) {
        const int32_t handle = RegistryTools::OpenKey(root, key, 0, RegistryAccess::Read);
        // The handle is a plain number, so it can still be compared after closing. CloseKey is
        // also reached with NoKey when the key could not be opened.
        RegistryTools::CloseKey(handle);
        return handle != RegistryTools::NoKey;
    }
    static std::optional<int32_t> DWord(const std::string& key, const std::string& name) {
        int32_t number = 0;
        // An empty result means that no number could be read, which lets a test tell "never
        // written" from a written 0.
        if (!RegistryTools::GetDWORDValue(CU, key, number, name)) return std::nullopt;
        return number;
    }

    std::shared_ptr<EngineApplication> engine = EngineApplication::Create();
    std::shared_ptr<CountingApp> application;
};

TEST_F(CHXDwgAppOptionsTest, AnEmptyRegistryGivesEveryDefaultAndIsLeftEmpty) {
    Start();
    const std::pair<std::string, Variant> expected[] = {
        {"Label_DisplaySecureValues", false},      {"Label_DisplaySecureValues_Print", false},
        {"Label_DisplayUndefinedValue", true},     {"Label_DisplayUndefinedValue_Print", true},
        {"Label_DisplayLockedFlag", false},        {"Label_DisplayLockedFlag_Print", false},
        {"Label_DisplayHeldFlag", false},          {"Label_DisplayHeldFlag_Print", false},
        {"Label_DisplaySecureFlag", false},        {"Label_DisplaySecureFlag_Print", false},
        {"Label_DisplayDerivedFlag", false},       {"Label_DisplayDerivedFlag_Print", false},
        {"Label_DisplayCaseDifferentFlag", false}, {"Label_DisplayCaseDifferentFlag_Print", false},
        {"Label_CreateThisDocumentOnly", false},   {"Edit_MarkUp", false},
        {"View_EmphasizeReadOnly", true},          {"Use_ExistingObjects", false},
        {"LeaderLine_Width", 0.0},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(application->Options(name), value) << name;
    // Names are looked up whatever their case.
    EXPECT_EQ(application->Options("edit_markup"), Variant(false));
    // Loading must not write the defaults back: an option the user never touched leaves no key
    // behind.
    EXPECT_FALSE(KeyExists(CU, kView) || KeyExists(CU, kPrint) || KeyExists(CU, kPrefSet));
    EXPECT_TRUE(platform.Trace().Errors().empty());

    application->ReleaseOptions();
    // After the release an option reads as null, not as its default.
    EXPECT_TRUE(application->Options("Edit_MarkUp").IsNull());
}

TEST_F(CHXDwgAppOptionsTest, LabelOptionsLoadFromTheirOwnKeyAndOnlyADWordOfOneIsTrue) {
    // The option name gives the place: Label_DisplayDerivedFlag_Print is the value
    // DisplayDerivedFlag under the Print key, and without the suffix it is looked up under View.
    // The two are independent, so the 1 stored here leaves the View option at false.
    platform.Registry().PutDWord(CU, kPrint, "DisplayDerivedFlag", 1);
    // This option defaults to true, so the false expected below shows that 7 was read and judged:
    // a number other than 1 counts as false and does not fall back to the default.
    platform.Registry().PutDWord(CU, kView, "DisplayUndefinedValue", 7);
    platform.Registry().PutDWord(CU, kView, "DisplayLockedFlag", 1);
    platform.Registry().PutString(CU, kView, "DisplayHeldFlag", "1");  // no number: the default
    Start();
    const std::pair<std::string, bool> expected[] = {
        {"Label_DisplayDerivedFlag_Print", true}, {"Label_DisplayDerivedFlag", false},
        {"Label_DisplayUndefinedValue", false},   {"Label_DisplayUndefinedValue_Print", true},
        {"Label_DisplayLockedFlag", true},        {"Label_DisplayLockedFlag_Print", false},
        {"Label_DisplayHeldFlag", false},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(application->Options(name), Variant(value)) << name;
}

TEST_F(CHXDwgAppOptionsTest, TheLeaderLineWidthComesFromTheUserOrElseTheMachineWhichIsCopied) {
    // Only the machine has a width at first. Loading takes 0.25 from there and also stores it for
    // the user, which the check on the CU key shows.
    platform.Registry().PutString(LM, kPrefSet, "LeaderLineWidth", "0.25");
    Start();
    EXPECT_EQ(application->Options("LeaderLine_Width"), Variant(0.25));
    std::string copied;
    EXPECT_TRUE(RegistryTools::GetStringValue(CU, kPrefSet, copied, "LeaderLineWidth"));
    EXPECT_EQ(copied, "0.25");

    // The machine still holds 0.25, so reading 0.5 shows that the user's value is looked at first.
    platform.Registry().PutString(CU, kPrefSet, "LeaderLineWidth", "0.5");
    Start();
    EXPECT_EQ(application->Options("LeaderLine_Width"), Variant(0.5));

    // A width that is no number is reported and leaves the default; the other options are there.
    platform.Registry().PutString(CU, kPrefSet, "LeaderLineWidth", "wide");
    Start();
    // The result is the default 0.0 and not the machine's 0.25: a user value that exists but
    // cannot be converted does not send the search on to the machine.
    EXPECT_EQ(application->Options("LeaderLine_Width"), Variant(0.0));
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"CHXDwgApp::LoadOptions"});
}

TEST_F(CHXDwgAppOptionsTest, AChangedLabelOptionIsWrittenToItsKeyOnlyWhenSpelledExactly) {
    Start();
    application->SetOptions("Label_DisplaySecureFlag", true);
    EXPECT_EQ(DWord(kView, "DisplaySecureFlag"), 1);
    application->SetOptions("Label_DisplaySecureFlag", false);
    // Switching off stores a 0 and does not delete the value, so an explicit false outlives a
    // default of true.
    EXPECT_EQ(DWord(kView, "DisplaySecureFlag"), 0);
    application->SetOptions("Label_DisplayHeldFlag_Print", true);
    EXPECT_EQ(DWord(kPrint, "DisplayHeldFlag"), 1);
    EXPECT_EQ(DWord(kView, "DisplayHeldFlag"), std::nullopt);

    // The option is already false, so nothing is written and the value stays absent.
    application->SetOptions("Label_DisplayLockedFlag", false);  // its current value
    // With other capitals the value in memory changes but the registry does not, so the change is
    // gone after the next load.
    application->SetOptions("label_displaycasedifferentflag", true);
    EXPECT_EQ(DWord(kView, "DisplayLockedFlag"), std::nullopt);
    EXPECT_EQ(DWord(kView, "DisplayCaseDifferentFlag"), std::nullopt);
    EXPECT_EQ(application->Options("Label_DisplayCaseDifferentFlag"), Variant(true));

    application->SetOptions("Use_ExistingObjects", true);
    application->SetOptions("LeaderLine_Width", 1.5);
    EXPECT_EQ(application->Options("Use_ExistingObjects"), Variant(true));
    EXPECT_EQ(application->Options("LeaderLine_Width"), Variant(1.5));
    // The new width of 1.5 lives in memory only; setting it does not create the preference key
    // that loading reads from.
    EXPECT_FALSE(KeyExists(CU, kPrefSet));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXDwgAppOptionsTest, EmphasisRefreshesStylesWhateverTheCaseButItsCheckMarkOnlyWhenExact) {
    Start();
    // The mark is cleared first, so the true seen afterwards can only come from the SetOptions
    // call.
    engine->SetCommandChecked(12089, false);
    // Unlike the label options, this one acts even when the value does not change: the mark is set
    // and the styles are refreshed once.
    application->SetOptions("View_EmphasizeReadOnly", true);  // its current value: set again
    EXPECT_EQ(engine->CommandChecked(12089), true);
    EXPECT_EQ(application->refreshes, 1);

    application->SetOptions("view_emphasizereadonly", false);
    EXPECT_EQ(application->Options("View_EmphasizeReadOnly"), Variant(false));
    // The lower-case name changed the value and refreshed the styles, but the mark keeps the true
    // from the call before.
    EXPECT_EQ(engine->CommandChecked(12089), true);
    EXPECT_EQ(application->refreshes, 2);
    EXPECT_FALSE(KeyExists(CU, kView));
}

TEST_F(CHXDwgAppOptionsTest, GatedOptionsDropARefusedValueSilently) {
    Start();
    LogOnWith(R"(<Privilege Name="Reader"/>)");
    application->SetOptions("Edit_MarkUp", true);
    // Text is gated like a boolean, so passing "True" as a string is no way round the privilege.
    application->SetOptions("Edit_MarkUp", "True");
    application->SetOptions("Label_DisplaySecureValues", true);
    EXPECT_EQ(application->Options("Edit_MarkUp"), Variant(false));
    EXPECT_EQ(application->Options("Label_DisplaySecureValues"), Variant(false));
    // No value at all, as opposed to false, means the engine was never told about this command:
    // the refusal comes before the check mark is touched.
    EXPECT_EQ(engine->CommandChecked(12071), std::nullopt);
    EXPECT_FALSE(KeyExists(CU, kView));

    application->SetOptions("Label_DisplaySecureValues_Print", true);  // the print twin is not gated
    application->SetOptions("Label_DisplaySecureValues", false);       // nor is switching off
    EXPECT_EQ(application->Options("Label_DisplaySecureValues_Print"), Variant(true));
    EXPECT_EQ(DWord(kPrint, "DisplaySecureValues"), 1);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXDwgAppOptionsTest, GatedOptionsTakeTrueWithThePrivilegeInAnyCase) {
    Start();
    // The first name is written in lower case to show that privileges are matched whatever their
    // case.
    LogOnWith(R"(<Privilege Name="drawing_application_markup"/><Privilege Name="SecureAttribute"/>)");
    application->SetOptions("Edit_MarkUp", true);
    EXPECT_EQ(engine->CommandChecked(12071), true);
    application->SetOptions("edit_markup", false);
    EXPECT_EQ(application->Options("Edit_MarkUp"), Variant(false));
    // As with the emphasis option, a name in other capitals changes the value and leaves the check
    // mark where it was.
    EXPECT_EQ(engine->CommandChecked(12071), true);

    // The gate also recognises the option name in capitals and, with the privilege held, lets the
    // value through.
    application->SetOptions("LABEL_DISPLAYSECUREVALUES", true);
    EXPECT_EQ(application->Options("Label_DisplaySecureValues"), Variant(true));
    application->SetOptions("Label_CreateThisDocumentOnly", true);
    EXPECT_EQ(engine->CommandChecked(12043), true);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXDwgAppOptionsTest, AnUnknownNameOrABadCheckMarkIsReportedAndChangesNothing) {
    Start();
    // An unknown name does not throw. SetOptions reports it, and reading it gives null without a
    // further report, which is why exactly two errors are counted at the end.
    application->SetOptions("Label_DisplayNothing", true);
    EXPECT_TRUE(application->Options("Label_DisplayNothing").IsNull());
    EXPECT_FALSE(KeyExists(CU, kView));

    // The text "x" cannot be taken as a boolean, so the call reports error 9999 with the command
    // id in its message and leaves the engine's mark unset.
    application->SetCheckmark(12043, "x");
    EXPECT_EQ(engine->CommandChecked(12043), std::nullopt);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Context, "CHXDwgApp::IHXDwgApp_Options");
    EXPECT_EQ(errors[1].Context, "CHXDwgApp::SetCheckmark");
    EXPECT_EQ(errors[1].Number, 9999);
    EXPECT_EQ(errors[1].Message, "invalid argument type for cmdid 12043");
    EXPECT_EQ(errors[1].Source, "CHXDwgApp");
}

TEST_F(CHXDwgAppOptionsTest, TheLanguageValidationFlagIsTheDefaultValueOfItsKey) {
    Start();
    application->SetNoLangIDValidate("0");
    std::string flag;
    // NoLangIDValidate is the last part of the key path here and not a value name, and the flag is
    // stored as the text "0", not as a number.
    EXPECT_TRUE(RegistryTools::GetStringValue(
        CU, "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application\\draft\\Settings\\NoLangIDValidate",
        flag, ""));
    EXPECT_EQ(flag, "0");
}

}  // namespace
