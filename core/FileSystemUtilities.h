#pragma once
// Temporary folders and log files, the recursive file search of the symbol library, and the path
// pieces the writers need. Paths are the library's texts with backslashes; the file system port maps
// them to the disk.

#include <memory>
#include <optional>
#include <string>

#include "UserServiceInclude/ports/IFileSystem.h"
#include "foundation/automation/Variant.h"

namespace FileSystemUtilities {

/// The sub-folder of the system temporary folder with this exact name. An empty name with `create`
/// set becomes a new GUID text, written back; a folder not found is made when `create` is set.
/// Nothing when it was neither found nor made; failures are reported.
std::optional<FileSystemItem> OpenTemporaryFolder(std::string& name, bool create);

/// Opens a file of the system temporary folder as a text stream. An empty name with `create` set
/// becomes a fresh temporary name, written back. Nothing on failure, which is reported.
std::shared_ptr<ITextStream> OpenLogFile(std::string& name, TextFileMode mode, bool create, TextFileFormat format);

/// The file of that name in the folder or, depth first, in its sub-folders; nothing when none.
/// Never reports: lookups that fail count as not found.
std::optional<FileSystemItem> FindFileInFolder(const std::optional<FileSystemItem>& folder, const std::string& name);

bool FileExists(const std::string& path);
/// The text after the last backslash, or the whole text.
std::string FileNameFromPath(const std::string& path);
/// The path below `base` (letter case aside), or "" when the path is not below it.
std::string RelativePath(const std::string& base, const std::string& path);
std::string AddTrailingBackslash(const std::string& path);
/// The path made absolute against a base folder, as the file system object does it: a path with a
/// drive or a network path stands as it is, one from the root takes the base's drive, any other is
/// joined to the base; "." and ".." are resolved and a final backslash dropped (a root keeps it).
std::string AbsolutePath(const std::string& base, const std::string& path);
/// Whether the two paths name one file however each is spelled: "/" read as a backslash, "." and ".."
/// resolved, letter case aside.
bool SamePath(const std::string& one, const std::string& other);
std::string RemoveTrailingBackslash(const Variant& path);
/// From the last "." to the end, the "." included; "" when there is none.
std::string FileExtension(const std::string& path);

}  // namespace FileSystemUtilities
