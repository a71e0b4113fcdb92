#pragma once
// The file system as the library sees it: the Scripting runtime's file system object reduced to the
// members the library calls, and those the engine stand-in reads its files with. Paths are the
// library's own texts (backslash separators, drive letters); only the implementation maps them to
// the disk. Members fail with an AutomationError where the file system object would raise.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/automation/AutomationObject.h"

/// A folder or file found or made on the file system.
struct FileSystemItem {
    std::string Name;
    std::string Path;
};

/// A file's size, write time and identity, taken in one look, so that a reader can tell whether the
/// file changed since it last read it. A write time can be set back (a copy that keeps its source's
/// time); the identity and the status change time cannot, so a file replaced or rewritten in place
/// gets a stamp of its own whatever its size and write time.
struct FileStamp {
    int64_t Size = 0;
    int64_t WrittenNanoseconds = 0;  ///< on the file system's own clock, comparable only to another stamp
    int64_t ChangedNanoseconds = 0;  ///< when the file's content or status last changed, on the same clock
    uint64_t Device = 0;             ///< the file's identity: the volume it lives on
    uint64_t Serial = 0;             ///< and its number there

    bool operator==(const FileStamp&) const = default;
};

/// Special folders by the file system object's numbers.
enum class SpecialFolder : int32_t { Windows = 0, System = 1, Temporary = 2 };

/// Open modes and formats of text files, by the file system object's numbers.
enum class TextFileMode : int32_t { ForReading = 1, ForWriting = 2, ForAppending = 8 };
enum class TextFileFormat : int32_t { Default = -2, Unicode = -1, Ascii = 0 };

class ITextStream : public virtual AutomationObject {
public:
    virtual void Write(const std::string& text) = 0;
    virtual void WriteLine(const std::string& text) = 0;
    virtual std::string ReadAll() = 0;
    virtual void Close() = 0;
};

class IFileSystem : public virtual AutomationObject {
public:
    /// The path of a special folder.
    virtual std::string GetSpecialFolder(SpecialFolder which) = 0;
    /// The folder that holds the library's own file (where it looks for files shipped beside it).
    virtual std::string LibraryFolder() = 0;
    /// The names of a folder's sub-folders, in the file system's order; fails when the folder is missing.
    virtual std::vector<std::string> SubFolderNames(const std::string& folder) = 0;
    /// The names of the files directly in a folder, in the file system's order; fails when the
    /// folder is missing.
    virtual std::vector<std::string> FileNames(const std::string& folder) = 0;
    /// The path of the file of that name in the folder, compared as the file system compares names
    /// (without regard to letter case); fails when there is none.
    virtual std::string FileInFolder(const std::string& folder, const std::string& name) = 0;
    /// True when a search for the path as a file pattern ("*" and "?" in its last part) finds a
    /// file; a path that names a folder is searched inside.
    virtual bool AnyFileMatches(const std::string& pattern) = 0;
    /// True when the path names an existing folder.
    virtual bool FolderExists(const std::string& path) = 0;
    /// True when the path names an existing file (not a folder).
    virtual bool FileExists(const std::string& path) = 0;
    /// Deletes a folder with everything in it; `force` also deletes read-only files. Fails when the
    /// folder is missing.
    virtual void DeleteFolder(const std::string& path, bool force) = 0;
    /// Creates one folder; fails when it exists or its parent is missing.
    virtual void CreateFolder(const std::string& path) = 0;
    /// The size of a file in bytes; fails when the file cannot be read.
    virtual int64_t FileSize(const std::string& path) = 0;
    /// The size, last write time and identity of a file (not a folder); fails as FileSize.
    virtual FileStamp GetFileStamp(const std::string& path) = 0;
    /// A fresh name for a temporary file ("rad" + 5 characters + ".tmp").
    virtual std::string GetTempName() = 0;
    /// Opens a text file; fails when it is missing and create is not set, or cannot be opened.
    virtual std::shared_ptr<ITextStream> OpenTextFile(const std::string& path, TextFileMode mode, bool create,
                                                      TextFileFormat format) = 0;
};
