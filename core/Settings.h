#pragma once
// The user's settings for the rest of the product: each property reads or writes the registry at the
// moment it is called, under its fixed key and value name, with its default when nothing is stored.
// The application object stores the visibility of its tool windows here when a document closes.
// Properties are get/let pairs of one name: `StockpileHeight()` reads, `StockpileHeight(200)` writes.
// Failures are reported (source "projOpenDocument.Settings") and give the type's empty value.

#include <cstdint>
#include <string>

class Settings {
public:
    /// Appends a document type as entry DocumentTypesCount + 1 and then counts it.
    void AddDocumentType(const std::string& id, const std::string& description, const std::string& extension);
    int32_t DocumentTypesCount();
    bool AllowAllDocumentTypes();
    bool AllowAllDocumentStatii();
    void AllowAllDocumentStatii(bool allow);
    void AllowAllDocumentTypes(bool allow);
    /// Entries of AddDocumentType by 1-based index; "0", "" and "" for an entry never written.
    std::string DocumentTypeID(int32_t index);
    std::string DocumentTypeDescription(int32_t index);
    std::string DocumentTypeExtension(int32_t index);
    int32_t RefreshRate();
    void RefreshRate(int32_t rate);
    int32_t SymbolLibraryWidth();
    int32_t SymbolLibrarySeparatorTop();
    void SymbolLibrarySeparatorTop(int32_t top);
    /// The stored folder when it holds files, else the library's own folder + "\Symbols".
    std::string SymbolLibrarySymbolsPath();
    bool SymbolLibraryVisible();
    void SymbolLibraryVisible(bool visible);
    std::string SymbolLibraryDefaultLibrary();
    void SymbolLibraryDefaultLibrary(const std::string& library);
    void SymbolLibrarySymbolsPath(const std::string& path);
    void SymbolLibraryWidth(int32_t width);
    void StockpileVisible(bool visible);
    bool StockpileVisible();
    void StockpileHeight(int32_t height);
    int32_t StockpileHeight();
    void GapBarVisible(bool visible);
    bool GapBarVisible();
    int32_t TransactionTimeOut();
    /// Suite-key settings: read from the current user, then the local machine. Their gets are not
    /// trapped: a broker port too large for 32 bits fails to the caller.
    std::string LastLoginUserName();
    void LastLoginUserName(const std::string& user);
    std::string DefaultBrokerHost();
    void DefaultBrokerHost(const std::string& host);  ///< stores nothing; reports "Not Implemented"
    int32_t DefaultBrokerPort();                      ///< -1 when neither hive holds a numeric port
    void DefaultBrokerPort(int32_t port);             ///< stores nothing; reports "Not Implemented"
    int32_t ModifyFieldFormLastTab();
    void ModifyFieldFormLastTab(int32_t tab);
    bool ModifyFieldFormExpanded();
    void ModifyFieldFormExpanded(bool expanded);

    /// The suite key, below either root.
    static std::string SuiteKey();
    /// The base key of the user-interface settings, below the current user.
    static std::string BaseKey();
};
