/*
 * Maps the user's settings to registry values and converts between the stored form and C++ types.
 * User-interface settings are described by constant entries; helpers join BaseKey with an entry's
 * subkey and go through the GetHXSetting and SaveHXSetting functions to RegistryTools. Both layers
 * run inside Trapped, so an error is reported by the innermost trap around it and a fallback comes
 * back. The suite-key gets take another path: they open the key themselves, current user before
 * local machine, and hand the handle to ReadOpenedSuiteValue, which closes it. Nothing is cached
 * here.
 */
#include "core/Settings.h"

#include <optional>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/RegistryTools.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "foundation/automation/Variant.h"
#include "foundation/trace/TraceLog.h"

std::string Settings::BaseKey() { return "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application"; }

std::string Settings::SuiteKey() { return "SOFTWARE\\Kelvantor\\Velmor Plantwork\\38.0"; }

namespace {

// Where each setting lives. The keys, value names and contexts are what users' registries hold and
// what the rest of the product reads: do not change them.
struct Entry {
    // Begins with a backslash, because KeyOf appends it directly to BaseKey, which ends without
    // one.
    const char* SubKey;
    const char* ValueName;
    // The two contexts are the procedure names given to the error report when a read or a write is
    // trapped; they play no part in finding the value.
    const char* GetContext;
    const char* LetContext;
};

const Entry kDocumentTypesCount{"\\Environments\\Sketch\\DocumentManager", "DocumentTypesCount",
                                "DocumentTypesCount", "DocumentTypesCount"};
const Entry kAllowAllDocumentTypes{"\\Environments\\Sketch\\DocumentManager", "AllowAllDocumentTypes",
                                   "Get AllowAllDocumentTypes", "Let AllowAllDocumentTypes"};
const Entry kAllowAllDocumentStatii{"\\Environments\\Sketch\\DocumentManager", "AllowAllDocumentStatii",
                                    "Get AllowAllDocumentStatii", "Let AllowAllDocumentStatii"};
const Entry kRefreshRate{"\\Environments\\Sketch\\Stockpile", "RefreshRate", "Get RefreshRate", "Let RefreshRate"};
const Entry kStockpileVisible{"\\Environments\\Sketch\\Stockpile", "Visible", "Get StockpileVisible",
                              "Let StockpileVisible"};
const Entry kStockpileHeight{"\\Environments\\Sketch\\Stockpile", "Height", "Get StockpileHeight",
                             "Let StockpileHeight"};
const Entry kSymbolLibraryWidth{"\\Environments\\Sketch\\Symbol Library", "Width", "Get SymbolLibraryWidth",
                                "Let SymbolLibraryWidth"};
const Entry kSymbolLibrarySeparatorTop{"\\Environments\\Sketch\\Symbol Library", "Separator Top",
                                       "Get SymbolLibrarySeparatorTop", "Let SymbolLibrarySeparatorTop"};
const Entry kSymbolLibrarySymbolsPath{"\\Environments\\Sketch\\Symbol Library", "Symbols Path",
                                      "Get SymbolLibrarySymbolsPath", "Let SymbolLibrarySymbolsPath"};
const Entry kSymbolLibraryVisible{"\\Environments\\Sketch\\Symbol Library", "visible", "Get SymbolLibraryVisible",
                                  "Let SymbolLibraryVisible"};
const Entry kSymbolLibraryDefaultLibrary{"\\Environments\\Sketch\\Symbol Library", "Default Library",
                                         "Get SymbolLibraryDefaultLibrary", "Let SymbolLibraryDefaultLibrary"};
const Entry kGapBarVisible{"\\Environments\\Sketch\\Gapping", "Visible", "Get GapBarVisible", "Let GapBarVisible"};
const Entry kTransactionTimeOut{"\\Environments\\Sketch\\Transactions", "Timeout", "Get TransactionTimeOut", ""};
const Entry kModifyFieldFormLastTab{"\\Environments\\Sketch\\Forms\\ModifyField", "LastTab",
                                    "Get ModifyFieldFormLastTab", "Let ModifyFieldLastTab"};
const Entry kModifyFieldFormExpanded{"\\Environments\\Sketch\\Forms\\ModifyField", "Expanded",
                                     "Get ModifyFieldFormExpanded", "Let ModifyFieldExpanded"};
// For the numbered document-type values, whose names are built at run time and so fit no Entry. It
// must stay equal to the subkey of kDocumentTypesCount, or the count and the entries it counts
// would lie under different keys.
const char* const kDocumentManagerKey = "\\Environments\\Sketch\\DocumentManager";

void LogError(const std::string& className, const std::string& procedure, const AutomationError& error) {
    TraceLog::Instance().ReportError("projOpenDocument." + className, error.Description(), error.HelpFile(),
                                     error.HelpContext(), error.Number(), procedure, 48, 0, 0);
}

// The error trap of every Settings procedure: reports through LogError and gives the fallback.
template <class R, class Body>
R Trapped(const std::string& procedure, R fallback, Body&& body) {
    // R is deduced from the fallback, not from the body, so callers spell out int32_t{0} or
    // std::string() to fix the return type. The body's result must convert to it.
    return TrapWith(std::move(fallback), std::forward<Body>(body),
                    [&](const AutomationError& error) { LogError("Settings", procedure, error); });
}

// False has two sources: a status other than Success, which is not reported here, and a raised
// error, which is. Status 234 for a present value longer than 4 bytes is of the first kind.
bool SaveHXSettingLong(int32_t root, const std::string& key, const std::string& valueName, int32_t value) {
    return Trapped("SaveHXSettingLong", false, [&] {
        return RegistryTools::SetDWORDValue(root, key, valueName, value) == RegistryStatus::Success;
    });
}

bool SaveHXSettingString(int32_t root, const std::string& key, const std::string& valueName,
                         const std::string& value) {
    return Trapped("SaveHXSettingString", false, [&] {
        return RegistryTools::SetStringValue(root, key, valueName, value) == RegistryStatus::Success;
    });
}

// Two defaults apply. The caller's fallback answers when no number could be read, which includes a
// value stored as text, since GetDWORDValue accepts REG_DWORD alone; 0 answers when an error was
// trapped. A missing SymbolLibraryWidth therefore reads 170, a trapped one 0.
int32_t GetHXSettingLong(int32_t root, const std::string& key, const std::string& valueName, int32_t fallback) {
    return Trapped("GetHXSettingLong", int32_t{0}, [&] {
        int32_t value = 0;
        return RegistryTools::GetDWORDValue(root, key, value, valueName) ? value : fallback;
    });
}

// Blanks are trimmed from a stored text but not from the fallback. A stored empty text counts as
// read, so it comes back empty and does not bring in the fallback.
std::string GetHXSettingString(int32_t root, const std::string& key, const std::string& valueName,
                               const std::string& fallback) {
    return Trapped("GetHXSettingString", std::string(), [&] {
        std::string value;
        return RegistryTools::GetStringValue(root, key, value, valueName) ? TrimBlanks(value) : fallback;
    });
}

// A folder counts by the files in it; any other text is a file pattern.
bool PathHasFiles(const std::string& path) {
    // An error during the search counts as no files and is not reported, so a bad stored path
    // leads SymbolLibrarySymbolsPath to its fallback.
    return TryOr(false, [&] { return FileSystemPort().AnyFileMatches(path); });
}

std::string KeyOf(const Entry& entry) { return Settings::BaseKey() + entry.SubKey; }

int32_t GetNumber(const Entry& entry, int32_t fallback) {
    // GetHXSettingLong traps its own errors, so this outer trap covers what is raised around that
    // call, such as while the key text is built. The other entry helpers nest their traps in the
    // same way.
    return Trapped(entry.GetContext, int32_t{0},
                   [&] { return GetHXSettingLong(RegistryRoot::CurrentUser, KeyOf(entry), entry.ValueName, fallback); });
}

void LetNumber(const Entry& entry, int32_t value) {
    // The flag from the save is dropped: the setters return nothing, so a caller learns of a
    // refused write only by reading the setting again.
    Trapped(entry.LetContext, false,
            [&] { return SaveHXSettingLong(RegistryRoot::CurrentUser, KeyOf(entry), entry.ValueName, value); });
}

std::string GetText(const Entry& entry, const std::string& fallback) {
    return Trapped(entry.GetContext, std::string(), [&] {
        return GetHXSettingString(RegistryRoot::CurrentUser, KeyOf(entry), entry.ValueName, fallback);
    });
}

void LetText(const Entry& entry, const std::string& value) {
    Trapped(entry.LetContext, false,
            [&] { return SaveHXSettingString(RegistryRoot::CurrentUser, KeyOf(entry), entry.ValueName, value); });
}

// Booleans are stored as "True"/"False" and read by the standard conversion; a text it refuses is
// reported and reads False.
bool GetBoolean(const Entry& entry, const std::string& fallback) {
    // The fallback is a text, not a bool, because it passes through the same conversion as a
    // stored value.
    return Trapped(entry.GetContext, false, [&] {
        return Variant(GetHXSettingString(RegistryRoot::CurrentUser, KeyOf(entry), entry.ValueName, fallback))
            .ToBoolean();
    });
}

// The document-manager switches are True only for the text "TRUE" in any letter case.
bool GetStrictBoolean(const Entry& entry) {
    // A missing value reads as "True" and so allows everything, while any other stored text, such
    // as "1" or "yes", is False. If the inner read is trapped it yields an empty text, which is
    // False as well.
    return Trapped(entry.GetContext, false, [&] {
        return ToUpperAscii(GetHXSettingString(RegistryRoot::CurrentUser, KeyOf(entry), entry.ValueName, "True")) ==
               "TRUE";
    });
}

// These words must suit both readers: GetBoolean converts them, and GetStrictBoolean compares the
// upper-case form with "TRUE", so writing "1" or "Yes" for true would read back as False there.
void LetBoolean(const Entry& entry, bool value) { LetText(entry, value ? "True" : "False"); }

void ReportNotImplemented(const char* context) {
    // Calls the trace log directly because no error object exists for LogError to unpack; the
    // source is therefore "HXSettings", without the "projOpenDocument." prefix.
    TraceLog::Instance().ReportError("HXSettings", "Not Implemented", "", 0, 0, context, 48, 0, 0);
}

// The index is appended without padding or separator: "DocumentTypeID" and 3 give
// "DocumentTypeID3". AddDocumentType and GetDocumentType both build their names here, so entries
// are found under the names they were written with.
std::string IndexedName(const char* name, int32_t index) { return name + std::to_string(index); }

std::string GetDocumentType(const char* name, const char* context, int32_t index, const char* fallback) {
    // The fallback is for an index with no stored value; a trapped error gives an empty text even
    // for the ID, whose fallback is "0".
    return Trapped(context, std::string(), [&] {
        return GetHXSettingString(RegistryRoot::CurrentUser, Settings::BaseKey() + kDocumentManagerKey,
                                  IndexedName(name, index), fallback);
    });
}

// Reads a suite-key value from an opened key; nothing when it cannot be read (or is not numeric when
// a number is wanted).
std::optional<std::string> ReadOpenedSuiteValue(int32_t key, const std::string& valueName, bool numericOnly) {
    std::string text;
    // The opened key serves as the root of the read. GetStringValue opens and closes a handle of
    // its own below it, so the handle passed in is still open afterwards.
    const bool read = RegistryTools::GetStringValue(key, "", text, valueName);
    // Takes over the caller's handle and closes it before the result is judged, so both outcomes
    // release it. Callers must not use or close the key again.
    RegistryTools::CloseKey(key);
    if (!read || (numericOnly && !Variant(text).IsNumeric())) return std::nullopt;
    return text;
}

// Gives an open handle or NoKey. The caller owns the handle until it passes it to
// ReadOpenedSuiteValue.
int32_t OpenSuiteKey(int32_t root) {
    return RegistryTools::OpenKey(root, Settings::SuiteKey(), 0, RegistryAccess::Read);
}

}  // namespace

void Settings::AddDocumentType(const std::string& id, const std::string& description, const std::string& extension) {
    Trapped("AddDocumentType", false, [&] {
        // With a count of 2, the new entry is 3 and its values are DocumentTypeID3,
        // DocumentTypeDescription3 and DocumentTypeExtension3.
        const int32_t entry = DocumentTypesCount() + 1;
        const std::string key = BaseKey() + kDocumentManagerKey;
        SaveHXSettingString(RegistryRoot::CurrentUser, key, IndexedName("DocumentTypeID", entry), id);
        SaveHXSettingString(RegistryRoot::CurrentUser, key, IndexedName("DocumentTypeDescription", entry), description);
        SaveHXSettingString(RegistryRoot::CurrentUser, key, IndexedName("DocumentTypeExtension", entry), extension);
        // The count goes last. If an error stops the procedure earlier, the old count still
        // stands, readers that go by it do not reach the partial entry, and the next call uses the
        // same number again.
        SaveHXSettingLong(RegistryRoot::CurrentUser, key, kDocumentTypesCount.ValueName, entry);
        return true;
    });
}

int32_t Settings::DocumentTypesCount() { return GetNumber(kDocumentTypesCount, 0); }
bool Settings::AllowAllDocumentTypes() { return GetStrictBoolean(kAllowAllDocumentTypes); }
bool Settings::AllowAllDocumentStatii() { return GetStrictBoolean(kAllowAllDocumentStatii); }
void Settings::SetAllowAllDocumentStatii(bool allow) { LetBoolean(kAllowAllDocumentStatii, allow); }
void Settings::SetAllowAllDocumentTypes(bool allow) { LetBoolean(kAllowAllDocumentTypes, allow); }

std::string Settings::DocumentTypeID(int32_t index) {
    return GetDocumentType("DocumentTypeID", "Get DocumentTypeID", index, "0");
}
std::string Settings::DocumentTypeDescription(int32_t index) {
    return GetDocumentType("DocumentTypeDescription", "Get DocumentTypeDescription", index, "");
}
std::string Settings::DocumentTypeExtension(int32_t index) {
    return GetDocumentType("DocumentTypeExtension", "Get DocumentTypeExtension", index, "");
}

int32_t Settings::RefreshRate() { return GetNumber(kRefreshRate, 0); }
void Settings::SetRefreshRate(int32_t rate) { LetNumber(kRefreshRate, rate); }
int32_t Settings::SymbolLibraryWidth() { return GetNumber(kSymbolLibraryWidth, 170); }
int32_t Settings::SymbolLibrarySeparatorTop() { return GetNumber(kSymbolLibrarySeparatorTop, 0); }
void Settings::SetSymbolLibrarySeparatorTop(int32_t top) { LetNumber(kSymbolLibrarySeparatorTop, top); }

std::string Settings::SymbolLibrarySymbolsPath() {
    return Trapped(kSymbolLibrarySymbolsPath.GetContext, std::string(), [&] {
        // Built first because it serves twice: as the default when nothing is stored and as the
        // replacement when the stored path holds no files.
        const std::string fallback = FileSystemPort().LibraryFolder() + "\\Symbols";
        const std::string stored = GetHXSettingString(RegistryRoot::CurrentUser, KeyOf(kSymbolLibrarySymbolsPath),
                                                      kSymbolLibrarySymbolsPath.ValueName, fallback);
        // The empty test comes first so that no search is made for an empty path. A stored path
        // that is passed over stays in the registry and is used again once files are found there.
        return (!stored.empty() && PathHasFiles(stored)) ? stored : fallback;
    });
}

bool Settings::SymbolLibraryVisible() { return GetBoolean(kSymbolLibraryVisible, "true"); }
void Settings::SetSymbolLibraryVisible(bool visible) { LetBoolean(kSymbolLibraryVisible, visible); }
std::string Settings::SymbolLibraryDefaultLibrary() { return GetText(kSymbolLibraryDefaultLibrary, "Columns"); }
void Settings::SetSymbolLibraryDefaultLibrary(const std::string& library) { LetText(kSymbolLibraryDefaultLibrary, library); }
void Settings::SetSymbolLibrarySymbolsPath(const std::string& path) { LetText(kSymbolLibrarySymbolsPath, path); }
void Settings::SetSymbolLibraryWidth(int32_t width) { LetNumber(kSymbolLibraryWidth, width); }
void Settings::SetStockpileVisible(bool visible) { LetBoolean(kStockpileVisible, visible); }
bool Settings::StockpileVisible() { return GetBoolean(kStockpileVisible, "true"); }
void Settings::SetStockpileHeight(int32_t height) { LetNumber(kStockpileHeight, height); }
int32_t Settings::StockpileHeight() { return GetNumber(kStockpileHeight, 150); }
void Settings::SetGapBarVisible(bool visible) { LetBoolean(kGapBarVisible, visible); }
bool Settings::GapBarVisible() { return GetBoolean(kGapBarVisible, "true"); }

int32_t Settings::TransactionTimeOut() {
    return Trapped(kTransactionTimeOut.GetContext, int32_t{0}, [&] {
        // Read as text and then converted, unlike the settings that go through GetNumber. A
        // missing value gives 10000; a text too large for 32 bits, such as "99999999999", fails in
        // the conversion, is reported and gives 0.
        return Variant(GetHXSettingString(RegistryRoot::CurrentUser, KeyOf(kTransactionTimeOut),
                                          kTransactionTimeOut.ValueName, "10000"))
            .ToInt32();
    });
}

std::string Settings::LastLoginUserName() {
    int32_t key = OpenSuiteKey(RegistryRoot::CurrentUser);
    // The local machine is tried only when the current user's key does not open. If that key opens
    // but has no "User" value, the result is empty and the search ends, unlike in
    // DefaultBrokerHost.
    if (key == RegistryTools::NoKey) key = OpenSuiteKey(RegistryRoot::LocalMachine);
    if (key == RegistryTools::NoKey) return "";
    return ReadOpenedSuiteValue(key, "User", false).value_or("");
}

void Settings::SetLastLoginUserName(const std::string& user) {
    Trapped("Let LastLoginUserName", false,
            [&] { return SaveHXSettingString(RegistryRoot::CurrentUser, SuiteKey(), "User", user); });
}

std::string Settings::DefaultBrokerHost() {
    for (int32_t root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        const int32_t key = OpenSuiteKey(root);
        if (key == RegistryTools::NoKey) continue;
        // A key without the value lets the loop go on to the next root. A stored empty host counts
        // as read and ends the search, and the text is returned untrimmed.
        if (auto host = ReadOpenedSuiteValue(key, "BrokerHost", false)) return *host;
    }
    return "";
}

void Settings::SetDefaultBrokerHost(const std::string&) { ReportNotImplemented("Property Let DefaultBrokerHost"); }

int32_t Settings::DefaultBrokerPort() {
    for (int32_t root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        const int32_t key = OpenSuiteKey(root);
        if (key == RegistryTools::NoKey) continue;
        // A text that is not numeric is treated like a missing one: "auto" for the current user
        // and "1883" for the local machine give 1883. The key is already closed when ToInt32 runs,
        // so a conversion that raises leaves no handle open.
        if (auto port = ReadOpenedSuiteValue(key, "BrokerPort", true)) return Variant(*port).ToInt32();
    }
    return -1;
}

void Settings::SetDefaultBrokerPort(int32_t) { ReportNotImplemented("Property Let DefaultBrokerPort"); }

int32_t Settings::ModifyFieldFormLastTab() { return GetNumber(kModifyFieldFormLastTab, 0); }
void Settings::SetModifyFieldFormLastTab(int32_t tab) { LetNumber(kModifyFieldFormLastTab, tab); }
bool Settings::ModifyFieldFormExpanded() { return GetBoolean(kModifyFieldFormExpanded, "False"); }
void Settings::SetModifyFieldFormExpanded(bool expanded) { LetBoolean(kModifyFieldFormExpanded, expanded); }
