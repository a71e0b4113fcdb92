#pragma once
// What the server tells the library about the logged-on user and the workspace: the privileges, the
// symbol library folder, the line style of items the user may not edit and the project state. The
// workspace owns one, loads it each time the session opens (Initialize) and clears it when the
// session closes. It reads the server's reply with a streaming parser and is itself the parser's
// content handler. Nothing that goes wrong while loading leaves it: failures end up in Warnings
// and WarningLevel, and are reported.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UserServiceInclude/components/IHXGenericServices.h"
#include "UserServiceInclude/library/IHXDwgEngFramework.h"
#include "UserServiceInclude/library/IHXDwgUserPriv.h"
#include "UserServiceInclude/library/IHXSymbolLibrary.h"
#include "UserServiceInclude/library/IHXWorkspace.h"
#include "UserServiceInclude/library/eProjectState.h"
#include "foundation/automation/AutomationError.h"
#include "foundation/automation/KeyedCollection.h"
#include "workspace/CLinearStyleDef.h"

/// How serious the warnings of a load are: nothing to tell, the replicated symbol folder is
/// missing, or the symbol library or the whole configuration is missing or invalid.
namespace ConfigurationWarning {
constexpr int32_t None = 0;
constexpr int32_t ReplicaMissing = 1;
constexpr int32_t Serious = 2;
}  // namespace ConfigurationWarning

class CWsConfiguration : public IHXDwgUserPriv,
                         public IHXSymbolLibrary,
                         public IHXDwgEngFramework,
                         public std::enable_shared_from_this<CWsConfiguration> {
public:
    CWsConfiguration();

    /// Loads the configuration of an open session ("DwgAppConfig::GetConfiguration", waited for).
    void Initialize(const std::shared_ptr<IHXWorkspace>& session);
    /// Forgets everything loaded; the non-editable colour becomes grey.
    void Clear();

    const std::string& Warnings() const { return warnings_; }
    int32_t WarningLevel() const { return warningLevel_; }
    int32_t LoadStatus() const { return loadStatus_; }
    eProjectState ProjectStatus() const { return projectStatus_; }
    const CLinearStyleDef& NonEditableStyle() const { return nonEditableStyle_; }
    std::shared_ptr<IHXFieldFormatter> FieldFormatter() const { return fieldFormatter_; }

    std::shared_ptr<IHXSymbolLibrary> AsIHXSymbolLibrary() { return shared_from_this(); }
    std::shared_ptr<IHXDwgUserPriv> AsIHXDwgUserPriv() { return shared_from_this(); }
    std::shared_ptr<IHXDwgEngFramework> AsIHXDwgEngFramework() { return shared_from_this(); }

    bool HasPrivilege(const std::string& name) override;
    std::string Path() override { return path_; }
    std::optional<FileSystemItem> Folder() override { return folder_; }
    void SetPath(const std::string& path) override;
    std::shared_ptr<IHXEFClientServices> EFClientSvcs() override { return efClientSvcs_; }

    /// The parser's content handler: what the library reads of the reply.
    struct Attribute {
        std::string LocalName;
        std::string Value;
    };
    void StartElement(const std::string& localName, const std::vector<Attribute>& attributes);
    void EndDocument();
    void PrefixMapping(const char* procedure);

private:
    void Warn(int32_t level, const std::string& text);
    /// Parses the reply; the failure's text when it is not a configuration.
    std::optional<AutomationError> Parse(const std::string& responseText);
    void LoadEFClientServices(const std::shared_ptr<IHXWorkspace>& session);
    std::string ClientSymbolFolder(const std::string& path);

    KeyedCollection<std::string> privileges_;
    std::string serverSymbolPath_;
    std::string path_;
    std::optional<FileSystemItem> folder_;
    std::shared_ptr<IHXEFClientServices> efClientSvcs_;
    int32_t loadStatus_ = 0;
    eProjectState projectStatus_ = eProject;
    CLinearStyleDef nonEditableStyle_;
    std::shared_ptr<IHXFieldFormatter> fieldFormatter_;
    std::string warnings_;
    int32_t warningLevel_ = ConfigurationWarning::None;
};
