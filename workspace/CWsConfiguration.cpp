/*
 * Loads the workspace's settings from the server and keeps them until the next Clear. Initialize
 * empties everything, sends a call and waits for it, then hands the reply to Parse, where Expat
 * calls back into StartElement for the opening tags. EndDocument runs after the last element,
 * because the symbol path depends on both the reply and the user's registry. Errors on the way are
 * turned into text in warnings_ and a level in warningLevel_, which the caller reads afterwards.
 */
#include "workspace/CWsConfiguration.h"

#include <expat.h>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/FileSystemUtilities.h"
#include "core/RegistryTools.h"
#include "core/StringUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"
#include "foundation/trace/TraceLog.h"
#include "workspace/ServerCallBuilder.h"
#include "xml/XML_IO.h"

namespace {

constexpr char kClass[] = "CWsConfiguration";
constexpr char kMethod[] = "DwgAppConfig::GetConfiguration";
// The symbol-library override is read under the older product key and written under the current
// one; users' registries hold both.
constexpr char kOverrideKey[] = "Software\\Kelvantor\\Velmor Plantwork\\16.2\\ClientTools";
constexpr char kSetPathKey[] = "Software\\Kelvantor\\Velmor Plantwork\\38.0\\ClientTools";
constexpr char kSymbolLibraryValue[] = "SymbolLibrary";
constexpr char kReplicationFile[] = "replication.cfg";
constexpr char kLineBreak[] = "\r\n";
// Expat puts this between the namespace URI and the local name. The character is not allowed in
// XML 1.0 text, so it cannot be part of either.
constexpr char kNamespaceSeparator = '\x01';

[[noreturn]] void Fail(int32_t number, const std::string& text) { throw AutomationError(number, kClass, text); }

std::string LocalName(const XML_Char* name) {
    const std::string qualified = name;
    const size_t separator = qualified.rfind(kNamespaceSeparator);
    // With a namespace, "urn:a", the separator and "Privilege" give "Privilege"; a name without
    // one comes back whole. Elements are thus matched whatever their namespace.
    return separator == std::string::npos ? qualified : qualified.substr(separator + 1);
}

// Names are matched with letter case. The pointer leads into the given list and is valid only as
// long as that list is.
const std::string* Find(const std::vector<CWsConfiguration::Attribute>& attributes, const char* name) {
    for (const auto& attribute : attributes)
        if (attribute.LocalName == name) return &attribute.Value;
    return nullptr;
}

// Expat's callbacks, forwarded to the configuration that handles the content.
void OnStartElement(void* handler, const XML_Char* name, const XML_Char** attributes) {
    std::vector<CWsConfiguration::Attribute> list;
    // Expat passes names and values alternately and ends them with a null, so the index moves by
    // two.
    for (int i = 0; attributes[i]; i += 2) list.push_back({LocalName(attributes[i]), attributes[i + 1]});
    static_cast<CWsConfiguration*>(handler)->StartElement(LocalName(name), list);
}

void OnStartPrefixMapping(void* handler, const XML_Char*, const XML_Char*) {
    static_cast<CWsConfiguration*>(handler)->PrefixMapping("startPrefixMapping");
}

void OnEndPrefixMapping(void* handler, const XML_Char*) {
    static_cast<CWsConfiguration*>(handler)->PrefixMapping("endPrefixMapping");
}

// Without a line break find_first_of gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so replaced text is not examined again: three
    // backslashes in a row become two, not one. The text searched for must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// A formatter that cannot be created leaves the pointer null and the configuration still usable;
// Initialize tests for that.
CWsConfiguration::CWsConfiguration()
    : fieldFormatter_(
          TryOr(std::shared_ptr<IHXFieldFormatter>(), [] { return ComponentsPort().CreateFieldFormatter(); })) {}

void CWsConfiguration::Clear() {
    nonEditableStyle_.Default();
    // Default() gives colour 0; grey is this configuration's own default, kept unless the server
    // sends a colour.
    nonEditableStyle_.SetColor(0x808080);
    fieldFormatter_ =
        TryOr(std::shared_ptr<IHXFieldFormatter>(), [] { return ComponentsPort().CreateFieldFormatter(); });
    folder_.reset();
    privileges_.Clear();
    path_.clear();
    serverSymbolPath_.clear();
    loadStatus_ = 1;
    projectStatus_ = eProject;
    efClientSvcs_.reset();
    warnings_.clear();
    warningLevel_ = ConfigurationWarning::None;
}

void CWsConfiguration::Initialize(const std::shared_ptr<IHXWorkspace>& session) {
    // Done first, so that a failed load leaves the defaults and not the settings of an earlier
    // session.
    Clear();
    TrapWith(
        false,
        [&] {
            const auto call = ServerCallBuilder(*session, kClass)
                                  .To(kMethod)
                                  .DrawingCall(false)
                                  .Request([](IHXDataServiceCall& request) {
                                      request.BeginRequest();
                                      request.OpenElement("Configuration");
                                      request.CloseElement("Configuration");
                                  })
                                  .Execute(ServerCallBuilder::Execution::Waited);
            // Any status but Completed throws, and the handler at the end turns that into a
            // Serious warning.
            switch (call->Status()) {
                case DataServiceCallStatus::Error:
                    Fail(9999, "Error executing DwgAppConfig::GetConfiguration DataService call");
                case DataServiceCallStatus::Executing:
                    Fail(9998, "DwgAppConfig::GetConfiguration DataService call is still executing");
                case DataServiceCallStatus::NotStarted:
                    Fail(9997, "DwgAppConfig::GetConfiguration DataService call has not started ");
                case DataServiceCallStatus::Completed:
                    break;
            }
            if (auto failure = Parse(call->ResponseText())) {
                Warn(ConfigurationWarning::Serious,
                     " XML error reading workspace configuration - " + failure->Description() + kLineBreak);
                ReportTrappedError(*failure, "CWsConfiguration::Initialize");
                // A second report under the same number and source adds the reply itself, so that
                // the fault can be looked up in the text.
                ReportTrappedError(AutomationError(failure->Number(), failure->Source(),
                                                   "Information: Response text = " + call->ResponseText()),
                                   "CWsConfiguration::Initialize");
                // Leaves loadStatus_ at the 1 set by Clear, and neither the framework services nor
                // the formatter is initialised.
                return false;
            }
            loadStatus_ = ComponentsPort().CreateConfigurationLoadStatus()->GetStatus(session);
            // The status just read decides this: at 1 or below efClientSvcs_ stays null.
            if (loadStatus_ > 1) LoadEFClientServices(session);
            if (fieldFormatter_) fieldFormatter_->Initialise(session);
            return true;
        },
        [&](const AutomationError& error) {
            Warn(ConfigurationWarning::Serious,
                 " unexpected error retrieving workspace configuration - " + error.Description() + kLineBreak);
            ReportTrappedError(error, "CWsConfiguration::Initialize");
        });
}

// Returns the failure instead of throwing it, whether it comes from Expat or from EndDocument.
// Elements handled before a syntax error have already changed the fields and are not rolled back,
// but the symbol path is then never worked out.
std::optional<AutomationError> CWsConfiguration::Parse(const std::string& responseText) {
    XML_Parser parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    // Frees the parser on every way out, including the early return below.
    ScopeGuard release([&] { XML_ParserFree(parser); });
    XML_SetUserData(parser, this);
    XML_SetStartElementHandler(parser, OnStartElement);
    XML_SetNamespaceDeclHandler(parser, OnStartPrefixMapping, OnEndPrefixMapping);
    // The whole reply is one final buffer, so an unclosed element is an error here and not a wait
    // for more.
    if (XML_Parse(parser, responseText.data(), static_cast<int>(responseText.size()), XML_TRUE) != XML_STATUS_OK) {
        return AutomationError(AutomationErrors::InvalidProcedureCall, "expat",
                               std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                                   std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                                   std::to_string(XML_GetCurrentColumnNumber(parser)));
    }
    std::optional<AutomationError> failure;
    TrapWith(
        false,
        [&] {
            EndDocument();
            return true;
        },
        [&](const AutomationError& error) { failure = error; });
    return failure;
}

void CWsConfiguration::StartElement(const std::string& localName, const std::vector<Attribute>& attributes) {
    if (localName == "Configuration") {
        const std::string* status = Find(attributes, "ProjectStatus");
        const std::string text = status ? *status : "Project";
        // A text that matches none of the three leaves the status as it was, which after Clear is
        // eProject.
        if (EqualsIgnoringCase(text, "Project")) projectStatus_ = eProject;
        if (EqualsIgnoringCase(text, "SubProject")) projectStatus_ = eSubProject;
        if (EqualsIgnoringCase(text, "AsBuilt")) projectStatus_ = eAsBuilt;
    } else if (localName == "Privilege") {
        const std::string* name = Find(attributes, "Name");
        // A privilege listed twice is added once.
        if (name && !privileges_.Exists(*name)) privileges_.Add(*name, *name);
    } else if (localName == "SymbolLibrary") {
        if (const std::string* path = Find(attributes, "Path")) serverSymbolPath_ = *path;
    } else if (localName == "NonEditableStyle") {
        // Each field keeps its value when its attribute is missing or unreadable.
        if (const std::string* style = Find(attributes, "BaseStyle")) nonEditableStyle_.SetBaseStyle(*style);
        if (const std::string* color = Find(attributes, "Color"))
            TryOr(false, [&] {
                nonEditableStyle_.SetColorFromString(*color);
                return true;
            });
        if (const std::string* width = Find(attributes, "Width"))
            TryOr(false, [&] {
                nonEditableStyle_.SetWidth(XML_IO::XMLReadDbl(*width));
                return true;
            });
        if (const std::string* pattern = Find(attributes, "LinePattern")) nonEditableStyle_.SetPattern(*pattern);
    }
}

void CWsConfiguration::PrefixMapping(const char* procedure) {
    // A namespace declaration in the reply is reported but does not stop the parse.
    ReportTrappedError(AutomationError(9999, "CwsConfiguration", "Unexpected call"),
                       std::string("CWsConfiguration::") + procedure);
}

// The symbol library: the user's override or the server's path, made absolute against the library's
// own folder (without touching the process's current folder) and mapped to its replica.
void CWsConfiguration::EndDocument() {
    std::string override;
    // The override wins over the server's path only when it exists and is not empty.
    if (RegistryTools::GetStringValue(RegistryRoot::CurrentUser, kOverrideKey, override, kSymbolLibraryValue) &&
        !override.empty())
        serverSymbolPath_ = override;
    if (serverSymbolPath_.empty()) {
        Warn(ConfigurationWarning::Serious, "No Symbol Library configured for this workspace");
        return;
    }
    const std::string absolute = FileSystemUtilities::AbsolutePath(FileSystemPort().LibraryFolder(), serverSymbolPath_);
    path_ = ClientSymbolFolder(absolute);
    // Either a file or a folder is accepted. When neither exists, path_ keeps the text while
    // folder_ stays empty.
    if (!FileSystemUtilities::FileExists(path_) && !FileSystemPort().FolderExists(path_)) {
        Warn(ConfigurationWarning::Serious,
             "Symbol Library path " + path_ + " is not valid. Please check your server configuration.");
        return;
    }
    folder_ = FileSystemItem{FileSystemUtilities::FileNameFromPath(path_), path_};
}

// Gives the local replica of the folder when replication.cfg names a root and the replica exists;
// in all other cases the path comes back unchanged.
std::string CWsConfiguration::ClientSymbolFolder(const std::string& path) {
    IFileSystem& files = FileSystemPort();
    const std::string replicationFile =
        FileSystemUtilities::AddTrailingBackslash(files.LibraryFolder()) + kReplicationFile;
    if (!FileSystemUtilities::FileExists(replicationFile)) return path;
    auto stream = files.OpenTextFile(replicationFile, TextFileMode::ForReading, false, TextFileFormat::Ascii);
    // Only the first line counts; it holds the folder under which the replicas lie.
    const std::string root = StringUtilities::TrimTrailingWhiteSpace(FirstLine(stream->ReadAll()));
    stream->Close();
    if (root.empty()) return path;

    std::string normalised = FileSystemUtilities::RemoveTrailingBackslash(Variant(path));
    // Turns a full path into one that can hang below the root. With root "D:\Rep", "C:\Sym\Main\"
    // becomes "C\Sym\Main" and ends as "D:\Rep\C\Sym\Main"; the share "\\srv\sym" ends as
    // "D:\Rep\srv\sym".
    normalised = ReplaceAll(ReplaceAll(normalised, "\\\\", "\\"), ":\\", "\\");
    if (normalised.empty() || normalised[0] != '\\') normalised = "\\" + normalised;
    const std::string replicated = FileSystemUtilities::RemoveTrailingBackslash(Variant(root)) + normalised;
    if (files.FolderExists(replicated)) return replicated;
    Warn(ConfigurationWarning::ReplicaMissing,
         "The replicated symbol folder " + replicated + " was not found" + kLineBreak);
    return path;
}

void CWsConfiguration::LoadEFClientServices(const std::shared_ptr<IHXWorkspace>& session) {
    // Creating and initialising are trapped separately, so each failure has its own text. Both add
    // to warnings_ directly and leave warningLevel_ alone.
    efClientSvcs_ = TrapWith(
        std::shared_ptr<IHXEFClientServices>(), [] { return ComponentsPort().CreateEFClientServices(); },
        [&](const AutomationError& error) {
            warnings_ += " Unable to create an instance of the Engineering Framework Client Services -" +
                         error.Description() + kLineBreak;
        });
    if (!efClientSvcs_) return;
    TrapWith(
        false,
        [&] {
            efClientSvcs_->Initialise(session);
            return true;
        },
        [&](const AutomationError& error) {
            warnings_ +=
                " Unable to initialize the Engineering Framework Client Services -" + error.Description() + kLineBreak;
            // Services that failed to initialise are dropped, so nobody is handed a half-ready
            // object.
            efClientSvcs_.reset();
        });
}

bool CWsConfiguration::HasPrivilege(const std::string& name) { return privileges_.Exists(name); }

void CWsConfiguration::SetPath(const std::string& path) {
    // Writes the registry only; path_ and folder_ of the loaded configuration stay as they are.
    RegistryTools::SetStringValue(RegistryRoot::CurrentUser, kSetPathKey, kSymbolLibraryValue, path);
}

void CWsConfiguration::Warn(int32_t level, const std::string& text) {
    // The latest level replaces the earlier one while the texts add up. Within a load the
    // missing-replica warning comes before any Serious one, so it cannot lower the level.
    warningLevel_ = level;
    warnings_ += text;
}
