#pragma once
// The user's settings for the rest of the product: each property reads or writes the registry at the
// moment it is called, under its fixed key and value name, with its default when nothing is stored.
// The application object stores the visibility of its tool windows here when a document closes.
// Properties are get/let pairs: `StockpileHeight()` reads, `SetStockpileHeight(200)` writes.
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
    void SetAllowAllDocumentStatii(bool allow);
    void SetAllowAllDocumentTypes(bool allow);
    /// Entries of AddDocumentType by 1-based index; "0", "" and "" for an entry never written.
    std::string DocumentTypeID(int32_t index);
    std::string DocumentTypeDescription(int32_t index);
    std::string DocumentTypeExtension(int32_t index);
    int32_t RefreshRate();
    void SetRefreshRate(int32_t rate);
    int32_t SymbolLibraryWidth();
    int32_t SymbolLibrarySeparatorTop();
    void SetSymbolLibrarySeparatorTop(int32_t top);
    /// The stored folder when it holds files, else the library's own folder + "\Symbols".
    std::string SymbolLibrarySymbolsPath();
    bool SymbolLibraryVisible();
    void SetSymbolLibraryVisible(bool visible);
    std::string SymbolLibraryDefaultLibrary();
    void SetSymbolLibraryDefaultLibrary(const std::string& library);
    void SetSymbolLibrarySymbolsPath(const std::string& path);
    void SetSymbolLibraryWidth(int32_t width);
    void SetStockpileVisible(bool visible);
    bool StockpileVisible();
    void SetStockpileHeight(int32_t height);
    int32_t StockpileHeight();
    void SetGapBarVisible(bool visible);
    bool GapBarVisible();
    int32_t TransactionTimeOut();
    /// Suite-key settings: read from the current user, then the local machine. Their gets are not
    /// trapped: a broker port too large for 32 bits fails to the caller.
    std::string LastLoginUserName();
    void SetLastLoginUserName(const std::string& user);
    std::string DefaultBrokerHost();
    void SetDefaultBrokerHost(const std::string& host);  ///< stores nothing; reports "Not Implemented"
    int32_t DefaultBrokerPort();                      ///< -1 when neither hive holds a numeric port
    void SetDefaultBrokerPort(int32_t port);             ///< stores nothing; reports "Not Implemented"
    int32_t ModifyFieldFormLastTab();
    void SetModifyFieldFormLastTab(int32_t tab);
    bool ModifyFieldFormExpanded();
    void SetModifyFieldFormExpanded(bool expanded);

    /// The suite key, below either root.
    static std::string SuiteKey();
    /// The base key of the user-interface settings, below the current user.
    static std::string BaseKey();
};
