/*
 * Serves files and folders from the local disk under the library's own path spelling. A library
 * path goes through ToDisk before the disk is asked, and paths handed back come through FromDisk.
 * Failures reach callers as AutomationError with the file system object's numbers, which is why
 * most disk queries use the error_code overloads and then call Fail. OpenTextFile picks between
 * two streams: one that loads the whole file when it is made, and one over fstream for writing and
 * appending.
 */
#include "platform/os/DiskFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <utility>

#include "foundation/automation/AutomationError.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"

namespace fs = std::filesystem;

namespace {

// The file system object's numbers for the failures callers can see.
constexpr int32_t kFileNotFound = 53;
constexpr int32_t kPathNotFound = AutomationErrors::PathNotFound;
constexpr int32_t kFileAlreadyExists = 58;
constexpr int32_t kPermissionDenied = 70;

[[noreturn]] void Fail(int32_t number, const std::string& description) {
    throw AutomationError(number, "Scripting.FileSystemObject", description);
}

bool HasDriveLetter(const std::string& path) {
    // The cast matters: isalpha is undefined for a negative char, which a byte above 127 can be.
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// "*" matches any run of characters, "?" any one; letter case aside, as the file system compares.
bool MatchesWildcard(const std::string& pattern, const std::string& name) {
    // On a mismatch the search returns to the last star and lets it take one more character: star
    // is its place in the pattern, resume the place in the name where the rest is tried. With
    // "*.sym" and "a.b.sym" the first dot matches, "s" fails against "b", and the retry moves on
    // until the second dot fits. Going back to the last star is enough, since an earlier one could
    // gain nothing by taking more.
    size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || EqualsIgnoringCase(pattern.substr(p, 1), name.substr(n, 1)))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over here needs a character the name no longer has: "ab?" does not match "ab".
    return p == pattern.size();
}

// The stream for writing and appending. Lines end in "\r\n" whatever the platform's own line
// ending is.
class DiskTextStream : public ITextStream {
public:
    DiskTextStream(const fs::path& path, std::ios::openmode mode) : path_(path), stream_(path, mode) {
        // The open happens in the initialiser list, so a failure shows up here, before a caller
        // holds the stream; whatever its cause, it is reported as error 70.
        if (!stream_) Fail(kPermissionDenied, "Permission denied");
    }
    void Write(const std::string& text) override { Stream() << text; }
    void WriteLine(const std::string& text) override { Stream() << text << "\r\n"; }
    std::string ReadAll() override {
        std::ostringstream all;
        all << Stream().rdbuf();
        return all.str();
    }
    void Close() override { stream_.close(); }

private:
    // Reads and writes go through this check, so use after Close fails with an error; a closed
    // fstream would merely set its fail bit and drop the text.
    std::fstream& Stream() {
        if (!stream_.is_open()) Fail(kPermissionDenied, "Bad file mode");
        return stream_;
    }
    fs::path path_;
    std::fstream stream_;
};

// A file opened for reading is read whole at once, with a single open, size query and read: symbol
// files are read for every symbol placed, and a buffered stream costs several times as much.
class DiskReadStream : public ITextStream {
public:
    explicit DiskReadStream(const fs::path& path) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0 && (errno == EACCES || errno == EPERM)) Fail(kPermissionDenied, "Permission denied");
        if (descriptor < 0) Fail(kFileNotFound, "File not found");
        // Covers the Fail calls below as well: when a constructor throws, the object's destructor
        // does not run, so the descriptor needs its own owner.
        ScopeGuard closed([descriptor] { ::close(descriptor); });
        struct stat status {};
        // A folder can be opened read-only too, hence the test for a regular file. Asking the
        // descriptor, not the path, ensures that the size belongs to the file being read.
        if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) Fail(kFileNotFound, "File not found");
        text_.resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        // One read may return less than asked, so the loop goes on from done; a read interrupted
        // by a signal is simply repeated. Bytes added to the file after the size query are not
        // read.
        while (done < text_.size()) {
            const ssize_t got = ::read(descriptor, text_.data() + done, text_.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) Fail(kPermissionDenied, "Permission denied");
            if (got == 0) break;  // the file shrank while being read
            done += static_cast<size_t>(got);
        }
        // Cuts off the zero bytes that the first resize left behind if the file turned out
        // shorter.
        text_.resize(done);
    }
    void Write(const std::string&) override { Open(); }
    void WriteLine(const std::string&) override { Open(); }
    std::string ReadAll() override {
        Open();
        return std::exchange(text_, std::string());  // a second read finds the end of the file
    }
    void Close() override { open_ = false; }

private:
    void Open() const {
        if (!open_) Fail(kPermissionDenied, "Bad file mode");
    }
    std::string text_;
    bool open_ = true;
};

}  // namespace

DiskFileSystem::DiskFileSystem(Options options) : options_(std::move(options)), random_(std::random_device{}()) {}

// Built as one text and made a path once: every symbol placed asks for two or three of these, and a
// path splits itself into components each time one is made or appended to.
fs::path DiskFileSystem::ToDisk(const std::string& path) const {
    // With the drive root "/drives", "c:\a\b" becomes "/drives/C/a/b": rest steps over the drive
    // prefix and its backslashes, and the letter is put in upper case. A bare "c:" gives
    // "/drives/C/".
    size_t rest = 0;
    std::string disk;
    if (HasDriveLetter(path)) {
        rest = 2;
        while (rest < path.size() && path[rest] == '\\') ++rest;
        // "C:/x" names the disk's own /x, as appending an absolute path does.
        if (rest == path.size() || path[rest] != '/') {
            disk = options_.DriveRoot.generic_string();
            if (!disk.empty() && disk.back() != '/') disk += '/';
            disk += static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
            disk += '/';
        }
    }
    // Backslashes are turned from here on, leaving the drive root as configured; on this disk a
    // backslash is a legal character in a name.
    const size_t start = disk.size();
    disk.append(path, rest);
    std::replace(disk.begin() + static_cast<std::ptrdiff_t>(start), disk.end(), '\\', '/');
    return fs::path(std::move(disk));
}

std::string DiskFileSystem::FromDisk(const fs::path& path) const {
    std::string text = path.generic_string();
    if (!options_.DriveRoot.empty()) {
        // <drive root>/X or <drive root>/X/rest is the drive X.
        const std::string root = options_.DriveRoot.generic_string() + "/";
        // Exactly one character must stand between the root and the next slash or the end. With
        // the root "/drives", "/drives/C/a" becomes "C:\a" and "/drives/C" becomes "C:\", while
        // "/drives/Cab/a" is no drive and just has its slashes turned.
        const size_t letter = root.size();
        if (text.rfind(root, 0) == 0 && text.size() > letter && (text.size() == letter + 1 || text[letter + 1] == '/'))
            text = std::string(1, text[letter]) + ":" + (text.size() > letter + 1 ? text.substr(letter + 1) : "/");
    }
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

std::string DiskFileSystem::GetSpecialFolder(SpecialFolder which) {
    if (which != SpecialFolder::Temporary) Fail(kPathNotFound, "Path not found");
    return FromDisk(options_.TemporaryFolder);
}

std::string DiskFileSystem::LibraryFolder() { return FromDisk(options_.LibraryFolder); }

std::vector<std::string> DiskFileSystem::SubFolderNames(const std::string& folder) {
    return EntryNames(folder, [](const fs::directory_entry& entry) { return entry.is_directory(); });
}

std::vector<std::string> DiskFileSystem::FileNames(const std::string& folder) {
    return EntryNames(folder, [](const fs::directory_entry& entry) { return entry.is_regular_file(); });
}

std::vector<std::string> DiskFileSystem::EntryNames(const std::string& folder,
                                                    bool (*wanted)(const std::filesystem::directory_entry&)) {
    const fs::path disk = ToDisk(folder);
    std::error_code error;
    // A folder that is missing or cannot be examined gives false here, so the caller gets the path
    // error and not a filesystem_error.
    if (!fs::is_directory(disk, error)) Fail(kPathNotFound, "Path not found");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk))
        if (wanted(entry)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());  // the disk's own order is arbitrary; keep runs repeatable
    return names;
}

std::string DiskFileSystem::FileInFolder(const std::string& folder, const std::string& name) {
    const fs::path disk = ToDisk(folder);
    std::error_code error;
    if (!fs::is_directory(disk, error)) Fail(kPathNotFound, "Path not found");
    // The exact spelling is tried first: it saves the scan and wins when two names differ only in
    // case. Otherwise the first match in the disk's order is returned, spelt as on the disk.
    if (fs::is_regular_file(disk / name, error)) return FromDisk(disk / name);
    for (const auto& entry : fs::directory_iterator(disk))
        if (entry.is_regular_file() && EqualsIgnoringCase(entry.path().filename().string(), name))
            return FromDisk(entry.path());
    Fail(kFileNotFound, "File not found");
}

bool DiskFileSystem::AnyFileMatches(const std::string& pattern) {
    const fs::path disk = ToDisk(pattern);
    std::error_code error;
    // A pattern that names an existing folder asks whether it holds a regular file. Otherwise the
    // last component is the wildcard and the rest must be a real folder: "C:\a\*.sym" looks for
    // "*.sym" in "C:\a".
    const bool folder = fs::is_directory(disk, error);
    const fs::path where = folder ? disk : disk.parent_path();
    const std::string name = folder ? "*" : disk.filename().string();
    // Unlike in EntryNames, a missing folder is an ordinary "no".
    if (!fs::is_directory(where, error)) return false;
    for (const auto& entry : fs::directory_iterator(where, error))
        if (entry.is_regular_file() && MatchesWildcard(name, entry.path().filename().string())) return true;
    return false;
}

bool DiskFileSystem::FolderExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(ToDisk(path), error);
}

bool DiskFileSystem::FileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(ToDisk(path), error);
}

// The folder goes with everything in it; the force flag has no effect here.
void DiskFileSystem::DeleteFolder(const std::string& path, bool) {
    const fs::path disk = ToDisk(path);
    std::error_code error;
    if (!fs::is_directory(disk, error)) Fail(kPathNotFound, "Path not found");
    fs::remove_all(disk, error);
    if (error) Fail(kPermissionDenied, "Permission denied");
}

void DiskFileSystem::CreateFolder(const std::string& path) {
    const fs::path disk = ToDisk(path);
    std::error_code error;
    // Checked first because create_directory returns false without an error for an existing
    // folder, which would then be reported as a missing path.
    if (fs::exists(disk, error)) Fail(kFileAlreadyExists, "File already exists");
    // Makes one level only, so a missing parent ends in the path error.
    if (!fs::create_directory(disk, error)) Fail(kPathNotFound, "Path not found");
}

int64_t DiskFileSystem::FileSize(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(ToDisk(path), error);
    if (error) Fail(kFileNotFound, "File not found");
    return static_cast<int64_t>(size);
}

FileStamp DiskFileSystem::GetFileStamp(const std::string& path) {
    struct stat status {};
    // A single call, so the parts of the stamp describe the same moment. The change time reveals a
    // rewrite whose modification time was set back, and device and inode tell a replaced file from
    // the old one.
    if (::stat(ToDisk(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) Fail(kFileNotFound, "File not found");
    const auto nanoseconds = [](const timespec& time) { return time.tv_sec * 1000000000LL + time.tv_nsec; };
    return {status.st_size, nanoseconds(status.st_mtim), nanoseconds(status.st_ctim), status.st_dev, status.st_ino};
}

std::string DiskFileSystem::GetTempName() {
    static constexpr char kChars[] = "0123456789ABCDEF";
    std::uniform_int_distribution<int> digit(0, 15);
    std::string name = "rad";
    // Gives names such as "rad0F3A9.tmp", out of 16^5 = 1,048,576. Nothing is created and the disk
    // is not asked, so a name may already be taken.
    for (int i = 0; i < 5; ++i) name += kChars[digit(random_)];
    return name + ".tmp";
}

std::shared_ptr<ITextStream> DiskFileSystem::OpenTextFile(const std::string& path, TextFileMode mode, bool create,
                                                          TextFileFormat) {
    const fs::path disk = ToDisk(path);
    if (mode == TextFileMode::ForReading) return std::make_shared<DiskReadStream>(disk);
    std::error_code error;
    // Both write modes below would create a missing file, so without create its existence has to
    // be checked beforehand.
    if (!create && !fs::is_regular_file(disk, error)) Fail(kFileNotFound, "File not found");
    std::ios::openmode openMode = std::ios::binary;
    switch (mode) {
    case TextFileMode::ForReading: break;  // opened whole above
    case TextFileMode::ForWriting: openMode |= std::ios::out | std::ios::trunc; break;
    case TextFileMode::ForAppending: openMode |= std::ios::out | std::ios::app; break;
    }
    return std::make_shared<DiskTextStream>(disk, openMode);
}
