#pragma once
// The file system port on the local disk. The library's paths keep backslashes and drive letters;
// this class alone maps them: "X:\a\b" lives under <drive root>/X/a/b, any other text has its
// backslashes turned into slashes. The temporary folder and the library's own folder are settings,
// so tests point them into a scratch folder.

#include <filesystem>
#include <random>

#include "UserServiceInclude/ports/IFileSystem.h"

class DiskFileSystem : public IFileSystem {
public:
    struct Options {
        std::filesystem::path DriveRoot;        ///< where drive letters live on the disk
        std::filesystem::path TemporaryFolder;  ///< the system temporary folder
        std::filesystem::path LibraryFolder;    ///< the folder of the library's own file
    };

    explicit DiskFileSystem(Options options);

    std::string GetSpecialFolder(SpecialFolder which) override;
    std::string LibraryFolder() override;
    std::vector<std::string> SubFolderNames(const std::string& folder) override;
    /// Sorted by name, so that runs repeat.
    std::vector<std::string> FileNames(const std::string& folder) override;
    std::string FileInFolder(const std::string& folder, const std::string& name) override;
    bool AnyFileMatches(const std::string& pattern) override;
    bool FolderExists(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    void DeleteFolder(const std::string& path, bool force) override;
    void CreateFolder(const std::string& path) override;
    int64_t FileSize(const std::string& path) override;
    /// One stat of the disk file.
    FileStamp GetFileStamp(const std::string& path) override;
    std::string GetTempName() override;
    std::shared_ptr<ITextStream> OpenTextFile(const std::string& path, TextFileMode mode, bool create,
                                              TextFileFormat format) override;

    /// The disk path of a library path, and back.
    std::filesystem::path ToDisk(const std::string& path) const;
    std::string FromDisk(const std::filesystem::path& path) const;

private:
    /// The names of a folder's entries that pass the test, sorted; fails when the folder is missing.
    std::vector<std::string> EntryNames(const std::string& folder,
                                        bool (*wanted)(const std::filesystem::directory_entry&));

    Options options_;
    std::mt19937 random_;
};
