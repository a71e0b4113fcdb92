/*
 * Finds and makes files and folders through the file system port, and works out paths as plain
 * text. The path functions never look at the disk, so their results say nothing about whether a
 * file exists. Opening a temporary folder or log reports its failures; the search and the
 * existence test turn them into "not found".
 */
#include "core/FileSystemUtilities.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/SystemFunctions.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"

namespace FileSystemUtilities {

std::optional<FileSystemItem> OpenTemporaryFolder(std::string& name, bool create) {
    // Declared outside the trap so that a failure inside still returns normally, with nothing in
    // it.
    std::optional<FileSystemItem> folder;
    TrapStep("OpenTemporaryFolder", [&] {
        IFileSystem& files = FileSystemPort();
        const std::string temporary = AddTrailingBackslash(files.GetSpecialFolder(SpecialFolder::Temporary));
        if (!name.empty()) {
            // Sub-folders are compared by exact text, letter case included.
            for (const auto& sub : files.SubFolderNames(temporary))
                if (sub == name) folder = FileSystemItem{sub, temporary + sub};
        } else if (create) {
            // A fresh GUID is not looked up among the sub-folders; it goes straight to being
            // created. The caller's name is already changed if the creation then fails.
            name = SystemFunctions::CreateGUID();
        }
        if (!folder && create) {
            files.CreateFolder(temporary + name);
            folder = FileSystemItem{name, temporary + name};
        }
    });
    return folder;
}

std::shared_ptr<ITextStream> OpenLogFile(std::string& name, TextFileMode mode, bool create, TextFileFormat format) {
    return Trap("OpenLogFile", std::shared_ptr<ITextStream>(), [&] {
        IFileSystem& files = FileSystemPort();
        const std::string temporary = AddTrailingBackslash(files.GetSpecialFolder(SpecialFolder::Temporary));
        // Written back before the file is opened, so the caller keeps the new name even when
        // opening fails.
        if (name.empty() && create) name = files.GetTempName();
        return files.OpenTextFile(temporary + name, mode, create, format);
    });
}

std::optional<FileSystemItem> FindFileInFolder(const std::optional<FileSystemItem>& folder, const std::string& name) {
    if (!folder) return std::nullopt;
    IFileSystem* files = Ports().FileSystem.get();
    if (!files) return std::nullopt;
    // The folder's own files come before its sub-folders. A lookup that throws means only that the
    // file is not here, and the search goes on below.
    const auto own = TryOr(std::optional<FileSystemItem>(), [&] {
        const std::string path = files->FileInFolder(folder->Path, name);
        return std::optional<FileSystemItem>(FileSystemItem{FileNameFromPath(path), path});
    });
    if (own) return own;
    // A folder that cannot be listed counts as having no sub-folders, so the search carries on
    // with its siblings.
    const auto subFolders = TryOr(std::vector<std::string>(), [&] { return files->SubFolderNames(folder->Path); });
    for (const auto& sub : subFolders) {
        auto found = FindFileInFolder(FileSystemItem{sub, AddTrailingBackslash(folder->Path) + sub}, name);
        if (found) return found;
    }
    return std::nullopt;
}

bool FileExists(const std::string& path) {
    return TryOr(false, [&] { return FileSystemPort().FileExists(path); });
}

std::string FileNameFromPath(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RelativePath(const std::string& base, const std::string& path) {
    // The closing backslash keeps the match to whole folder names: base "C:\Lib" must not match
    // "C:\Library\a.sym". Lower case serves the comparison only; the text returned keeps its own
    // letters.
    const std::string prefix = ToLowerAscii(AddTrailingBackslash(base));
    if (ToLowerAscii(path).rfind(prefix, 0) != 0) return "";
    // Cut at the length of the base as given: "C:\Lib" leaves "\a.sym" of "C:\Lib\a.sym", while
    // "C:\Lib\" leaves "a.sym".
    return path.substr(base.size());
}

std::string AddTrailingBackslash(const std::string& path) {
    return (!path.empty() && path.back() == '\\') ? path : path + "\\";
}

namespace {

bool HasDrive(const std::string& path) {
    // The cast matters: isalpha is undefined for a negative char, which a non-ASCII letter can be.
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool IsNetworkPath(const std::string& path) { return path.rfind("\\\\", 0) == 0; }

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    // The added backslash closes the last part. Empty parts are dropped, so doubled backslashes
    // count as one.
    for (char c : path + "\\") {
        if (c != '\\') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    return parts;
}

}  // namespace

// Joins first and resolves afterwards: base "C:\Lib\Sub" with "..\a.sym" becomes
// "C:\Lib\Sub\..\a.sym", where ".." removes "Sub" and leaves "C:\Lib\a.sym".
std::string AbsolutePath(const std::string& base, const std::string& path) {
    std::string joined;
    if (IsNetworkPath(path) || HasDrive(path))
        joined = path;
    else if (!path.empty() && path[0] == '\\')
        joined = (HasDrive(base) ? base.substr(0, 2) : std::string()) + path;
    else
        joined = AddTrailingBackslash(base) + path;

    // The root ("X:" or "\\server\share") stays; the folders below it are resolved.
    const bool network = IsNetworkPath(joined);
    std::vector<std::string> parts = SplitPath(joined);
    // A network root takes up two parts, server and share, and a drive one. They stay out of the
    // folder list, so ".." cannot remove them.
    const size_t rootParts = network ? std::min<size_t>(2, parts.size()) : (HasDrive(joined) ? 1 : 0);
    std::string root = network ? "\\\\" : "";
    for (size_t i = 0; i < rootParts; ++i) root += (i ? "\\" : "") + parts[i];
    std::vector<std::string> folders;
    for (size_t i = rootParts; i < parts.size(); ++i) {
        if (parts[i] == ".") continue;
        if (parts[i] == "..") {
            // A ".." with no folder left is dropped: "C:\..\a" gives "C:\a".
            if (!folders.empty()) folders.pop_back();
            continue;
        }
        folders.push_back(parts[i]);
    }
    std::string result = root;
    for (const auto& folder : folders) result += "\\" + folder;
    // A bare drive needs its backslash, as "C:" alone means the current folder of that drive.
    return (folders.empty() && !network) ? result + "\\" : result;
}

bool SamePath(const std::string& one, const std::string& other) {
    if (EqualsIgnoringCase(one, other)) return true;  // as mostly: nothing to resolve
    // Both paths are resolved against the same base, so relative ones can be compared with each
    // other: "x/../a.sym" and "A.sym" match.
    const auto resolved = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return AbsolutePath("", path);
    };
    return EqualsIgnoringCase(resolved(one), resolved(other));
}

std::string RemoveTrailingBackslash(const Variant& path) {
    std::string text = path.ToText();
    // Takes off one backslash at most.
    if (!text.empty() && text.back() == '\\') text.pop_back();
    return text;
}

std::string FileExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? "" : path.substr(dot);
}

}  // namespace FileSystemUtilities
