/*
 * Checks how settings are read from the registry, which defaults stand in for missing values, and
 * how they are written back. The tests store raw values through the test platform and read them
 * through one Settings object, which looks again on each call, so a changed value shows at the
 * next read. Most settings live below the base key of the current user; the broker and login
 * values sit under the suite key and can also involve the local machine. The last tests go one
 * layer down to RegistryTools, where return codes and buffer contents matter.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "core/RegistryTools.h"
#include "core/Settings.h"
#include "tests/support/TestPlatform.h"

namespace {

// Has to come first, since the keys below are built from it and objects at this level are
// initialised in the order they are defined.
const std::string kBase = Settings::BaseKey();
const std::string kStockpile = kBase + "\\Environments\\Sketch\\Stockpile";
const std::string kSymbolLibrary = kBase + "\\Environments\\Sketch\\Symbol Library";
const std::string kDocumentManager = kBase + "\\Environments\\Sketch\\DocumentManager";
const std::string kTransactions = kBase + "\\Environments\\Sketch\\Transactions";
constexpr int32_t CU = RegistryRoot::CurrentUser;
constexpr int32_t LM = RegistryRoot::LocalMachine;

class SettingsTest : public PlatformTest {
protected:
    // Runs after each test of this fixture, so a handle leaked on a failing path is pinned on the
    // test that took that path.
    void TearDown() override { EXPECT_EQ(platform.Registry().OpenHandles(), 0u) << "a key was left open"; }
    Settings settings;
};

// A missing value is normal and leaves no trace record. The empty value differs by setting: an
// unknown document type has the id "0" but an empty description, and a missing port is -1.
TEST_F(SettingsTest, EmptyRegistryGivesTheDefaults) {
    EXPECT_EQ(settings.StockpileHeight(), 150);
    EXPECT_EQ(settings.SymbolLibraryWidth(), 170);
    EXPECT_EQ(settings.SymbolLibrarySeparatorTop(), 0);
    EXPECT_EQ(settings.RefreshRate(), 0);
    EXPECT_EQ(settings.SymbolLibraryDefaultLibrary(), "Columns");
    EXPECT_EQ(settings.TransactionTimeOut(), 10000);
    EXPECT_TRUE(settings.AllowAllDocumentTypes());
    EXPECT_TRUE(settings.AllowAllDocumentStatii());
    EXPECT_TRUE(settings.StockpileVisible());
    EXPECT_TRUE(settings.SymbolLibraryVisible());
    EXPECT_TRUE(settings.GapBarVisible());
    EXPECT_FALSE(settings.ModifyFieldFormExpanded());
    EXPECT_EQ(settings.DocumentTypesCount(), 0);
    EXPECT_EQ(settings.DocumentTypeID(3), "0");
    EXPECT_EQ(settings.DocumentTypeDescription(3), "");
    EXPECT_EQ(settings.SymbolLibrarySymbolsPath(), platform.Files().LibraryFolder() + "\\Symbols");
    EXPECT_EQ(settings.LastLoginUserName(), "");
    EXPECT_EQ(settings.DefaultBrokerHost(), "");
    EXPECT_EQ(settings.DefaultBrokerPort(), -1);
    EXPECT_TRUE(platform.Trace().Records().empty());
}

// An empty stored text counts as a value, so the default "Columns" stays out of the way; it
// applies when nothing is stored.
TEST_F(SettingsTest, StoredTextsAreTrimmedAndAnEmptyTextStaysEmpty) {
    platform.Registry().PutString(CU, kSymbolLibrary, "Default Library", "  x  ");
    EXPECT_EQ(settings.SymbolLibraryDefaultLibrary(), "x");
    platform.Registry().PutString(CU, kSymbolLibrary, "Default Library", "");
    EXPECT_EQ(settings.SymbolLibraryDefaultLibrary(), "");
}

// A stored path counts only if something matches it on disk, otherwise the library's own folder is
// used. Drive C is a folder inside the scratch directory here.
TEST_F(SettingsTest, SymbolsPathIsUsedOnlyWhenItHoldsFiles) {
    const std::string fallback = platform.Files().LibraryFolder() + "\\Symbols";
    platform.Registry().PutString(CU, kSymbolLibrary, "Symbols Path", "");
    EXPECT_EQ(settings.SymbolLibrarySymbolsPath(), fallback);

    std::filesystem::create_directories(platform.Scratch() / "drives" / "C" / "Syms");
    platform.Registry().PutString(CU, kSymbolLibrary, "Symbols Path", "C:\\Syms");
    EXPECT_EQ(settings.SymbolLibrarySymbolsPath(), fallback);  // an empty folder does not count

    // The temporary stream closes at the end of the statement, so the file exists before the next
    // read.
    std::ofstream(platform.Scratch() / "drives" / "C" / "Syms" / "pump.sym") << "x";
    EXPECT_EQ(settings.SymbolLibrarySymbolsPath(), "C:\\Syms");
    // A pattern is accepted as well. It matches "pump.sym" in spite of the different case, and the
    // setting comes back exactly as stored, pattern included.
    platform.Registry().PutString(CU, kSymbolLibrary, "Symbols Path", "C:\\Syms\\*.SYM");
    EXPECT_EQ(settings.SymbolLibrarySymbolsPath(), "C:\\Syms\\*.SYM");
}

// The words for true and false are read in either case. The text "1" gives false without a report,
// although the same setting is true when nothing is stored.
TEST_F(SettingsTest, BooleanTextsFollowTheirConversion) {
    platform.Registry().PutString(CU, kDocumentManager, "AllowAllDocumentTypes", "true");
    platform.Registry().PutString(CU, kDocumentManager, "AllowAllDocumentStatii", "1");
    platform.Registry().PutString(CU, kSymbolLibrary, "visible", "FALSE");
    EXPECT_TRUE(settings.AllowAllDocumentTypes());
    EXPECT_FALSE(settings.AllowAllDocumentStatii());
    EXPECT_FALSE(settings.SymbolLibraryVisible());
    EXPECT_TRUE(platform.Trace().Records().empty());
}

// An unreadable value does not fall back to the default: visibility becomes false instead of true,
// and the timeout 0 instead of 10000. The error report is what tells this apart from a value
// really stored that way.
TEST_F(SettingsTest, UnreadableValuesAreReportedAndGiveTheEmptyValue) {
    platform.Registry().PutString(CU, kStockpile, "Visible", "yes");
    platform.Registry().PutString(CU, kTransactions, "Timeout", "soon");
    EXPECT_FALSE(settings.StockpileVisible());
    EXPECT_EQ(settings.TransactionTimeOut(), 0);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Source, "projOpenDocument.Settings");
    EXPECT_EQ(errors[0].Context, "Get StockpileVisible");
    EXPECT_EQ(errors[0].Number, 13);
    EXPECT_EQ(errors[1].Context, "Get TransactionTimeOut");
}

// The height is read as a number value, so the text "300" is passed over and the default 150
// applies. The timeout above is different in that it is stored as text.
TEST_F(SettingsTest, NumberSettingsReadOnlyNumbers) {
    platform.Registry().PutString(CU, kStockpile, "Height", "300");
    EXPECT_EQ(settings.StockpileHeight(), 150);
}

// Reads back through RegistryTools first, because going through Settings alone would not show in
// which form a value was stored.
TEST_F(SettingsTest, LetsWriteBooleansAsTextAndNumbersAsDWords) {
    settings.SetStockpileVisible(false);
    settings.SetStockpileHeight(200);
    std::string text;
    ASSERT_TRUE(RegistryTools::GetStringValue(CU, kStockpile, text, "Visible"));
    EXPECT_EQ(text, "False");
    int32_t number = 0;
    ASSERT_TRUE(RegistryTools::GetDWORDValue(CU, kStockpile, number, "Height"));
    EXPECT_EQ(number, 200);
    EXPECT_FALSE(settings.StockpileVisible());
    EXPECT_EQ(settings.StockpileHeight(), 200);
}

// Entries are numbered from 1 and a new one takes the next number after the count: with a count of
// 0 it becomes entry 1, with a count of 1 entry 2.
TEST_F(SettingsTest, AddDocumentTypeWritesTheEntryThenTheCount) {
    settings.AddDocumentType("7", "Flow sheet", ".pfd");
    EXPECT_EQ(settings.DocumentTypesCount(), 1);
    EXPECT_EQ(settings.DocumentTypeID(1), "7");
    EXPECT_EQ(settings.DocumentTypeDescription(1), "Flow sheet");
    EXPECT_EQ(settings.DocumentTypeExtension(1), ".pfd");
    settings.AddDocumentType("8", "Sketch", ".skt");
    EXPECT_EQ(settings.DocumentTypesCount(), 2);
    EXPECT_EQ(settings.DocumentTypeID(2), "8");
}

// The values fall back in different ways. For the port, "many" is not a number, so the local
// machine's 2001 is used, and a host missing for the current user is looked up there too. For the
// user name, opening the current user's key already settles the matter.
TEST_F(SettingsTest, SuiteKeyValuesComeFromTheCurrentUserThenTheLocalMachine) {
    platform.Registry().PutString(CU, Settings::SuiteKey(), "BrokerPort", "many");
    platform.Registry().PutString(LM, Settings::SuiteKey(), "BrokerPort", "2001");
    platform.Registry().PutString(LM, Settings::SuiteKey(), "BrokerHost", "broker");
    platform.Registry().PutString(LM, Settings::SuiteKey(), "User", "lm-user");
    EXPECT_EQ(settings.DefaultBrokerPort(), 2001);
    EXPECT_EQ(settings.DefaultBrokerHost(), "broker");
    // The current user's key opened, so the local machine is not asked for the user name.
    EXPECT_EQ(settings.LastLoginUserName(), "");
    settings.SetLastLoginUserName("anna");
    EXPECT_EQ(settings.LastLoginUserName(), "anna");
}

// The setters return normally, so a caller learns of the refusal through the trace alone. The
// reads afterwards still give the defaults.
TEST_F(SettingsTest, BrokerLetsStoreNothingAndSaySo) {
    settings.SetDefaultBrokerHost("elsewhere");
    settings.SetDefaultBrokerPort(1);
    EXPECT_EQ(settings.DefaultBrokerHost(), "");
    EXPECT_EQ(settings.DefaultBrokerPort(), -1);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Source, "HXSettings");
    EXPECT_EQ(errors[0].Message, "Not Implemented");
    EXPECT_EQ(errors[0].Context, "Property Let DefaultBrokerHost");
    EXPECT_EQ(errors[1].Context, "Property Let DefaultBrokerPort");
}

// The text is all digits, so it counts as a number, but it exceeds the 32-bit maximum of
// 2147483647. This getter throws where the settings above report and carry on.
TEST_F(SettingsTest, ABrokerPortBeyondThirtyTwoBitsFailsToTheCaller) {
    platform.Registry().PutString(CU, Settings::SuiteKey(), "BrokerPort", "99999999999");
    EXPECT_THROW(settings.DefaultBrokerPort(), AutomationError);
}

// The buffer takes 255 bytes including the terminator. A text of 254 characters just fits, while
// 255 characters need 256 bytes, and the setting then falls back to its default as if nothing were
// stored.
TEST_F(SettingsTest, StringValuesLongerThanTheBufferFallBack) {
    platform.Registry().PutString(CU, kSymbolLibrary, "Default Library", std::string(254, 'a'));
    EXPECT_EQ(settings.SymbolLibraryDefaultLibrary(), std::string(254, 'a'));  // 255 bytes with the NUL
    platform.Registry().PutString(CU, kSymbolLibrary, "Default Library", std::string(255, 'a'));
    EXPECT_EQ(settings.SymbolLibraryDefaultLibrary(), "Columns");
}

using RegistryToolsTest = PlatformTest;

// The stored text takes 10 bytes with its terminator, more than the 4 of a number, and the call
// returns 234 and leaves it untouched. Writing a text has no such check on what is there and
// returns 0.
TEST_F(RegistryToolsTest, SettingANumberOverALongerValueWritesNothing) {
    platform.Registry().PutString(CU, "K", "V", "long text");
    EXPECT_EQ(RegistryTools::SetDWORDValue(CU, "K", "V", 5), 234);
    std::string text;
    ASSERT_TRUE(RegistryTools::GetStringValue(CU, "K", text, "V"));
    EXPECT_EQ(text, "long text");
    EXPECT_EQ(RegistryTools::SetStringValue(CU, "K", "V", "short"), 0);  // texts overwrite
    ASSERT_TRUE(RegistryTools::GetStringValue(CU, "K", text, "V"));
    EXPECT_EQ(text, "short");
}

// The output text tells how far a failed read got. If the key cannot be opened it keeps its old
// content; if the key opens but the value is missing it is left as 255 blanks. Callers must
// therefore test the return value before using the text. Asking for "k" opens the key "K", so case
// does not matter in key names.
TEST_F(RegistryToolsTest, UnreadableStringsLeaveBlanksButMissingKeysLeaveTheText) {
    std::string text = "before";
    EXPECT_FALSE(RegistryTools::GetStringValue(CU, "Missing", text, "V"));
    EXPECT_EQ(text, "before");
    platform.Registry().PutString(CU, "K", "Other", "x");
    EXPECT_FALSE(RegistryTools::GetStringValue(CU, "k", text, "V"));
    EXPECT_EQ(text, std::string(255, ' '));
    int32_t number = 9;
    EXPECT_FALSE(RegistryTools::GetDWORDValue(CU, "K", number, "Other"));  // a text is not a number
    EXPECT_FALSE(RegistryTools::QueryDWORDValue(RegistryTools::NoKey, "Other", number));
    // This fixture is the plain platform one without the check after each test, so open handles
    // are counted here.
    EXPECT_EQ(platform.Registry().OpenHandles(), 0u);
}

}  // namespace
