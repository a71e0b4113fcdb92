/*
 * Exercises path text handling, temporary folders, log files, folder search and GUID text. The
 * file tests run on a test platform that shows a scratch directory on disk as backslash paths with
 * drive letters, so a file made through std::filesystem can be looked up by the functions under
 * its backslash path. Failures are checked by their result and by what was reported: trace records
 * for file work, message boxes for GUIDs.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "core/FileSystemUtilities.h"
#include "core/SystemFunctions.h"
#include "tests/support/TestPlatform.h"

namespace {

namespace fs = std::filesystem;
using namespace FileSystemUtilities;

class FileSystemUtilitiesTest : public PlatformTest {
protected:
    // The parent folders are made first because ofstream does not create them. The unnamed stream
    // closes at the end of its statement, so the file is complete on return.
    void Touch(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    // The backslash form of the folder that platform.TemporaryFolder() gives as a disk path; use
    // this one to compare with returned paths.
    std::string Temp() { return platform.Files().GetSpecialFolder(SpecialFolder::Temporary); }
};

TEST_F(FileSystemUtilitiesTest, OpenTemporaryFolderCreatesAGuidNamedFolderAndFindsItAgain) {
    Guid guid;
    guid.Data1 = 0xABCDEF01;
    platform.Guids().Push(guid);
    // An empty name asks for a generated one, which is written back here. The second call passes
    // that name with creation off, so it can only succeed by finding the folder.
    std::string name;
    const auto made = OpenTemporaryFolder(name, true);
    ASSERT_TRUE(made);
    EXPECT_EQ(name, "ABCDEF01000000000000000000000000");
    EXPECT_TRUE(fs::is_directory(platform.TemporaryFolder() / name));
    EXPECT_EQ(made->Path, AddTrailingBackslash(Temp()) + name);

    const auto found = OpenTemporaryFolder(name, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Path, made->Path);
}

TEST_F(FileSystemUtilitiesTest, OpenTemporaryFolderWithoutCreateMakesNothing) {
    std::string empty;
    EXPECT_FALSE(OpenTemporaryFolder(empty, false));
    EXPECT_EQ(empty, "");
    std::string missing = "Missing";
    EXPECT_FALSE(OpenTemporaryFolder(missing, false));
    fs::create_directories(platform.TemporaryFolder() / "Cased");
    std::string otherCase = "cased";
    EXPECT_FALSE(OpenTemporaryFolder(otherCase, false));  // the match is case-sensitive
    // A folder that is not there is an ordinary answer, so nothing is traced; compare the next
    // test, where the file system itself fails.
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(FileSystemUtilitiesTest, OpenTemporaryFolderReportsAFailingFileSystem) {
    // With the temporary folder itself gone, creating a folder in it fails although creation was
    // asked for.
    fs::remove_all(platform.TemporaryFolder());
    std::string name = "Any";
    EXPECT_FALSE(OpenTemporaryFolder(name, true));
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "OpenTemporaryFolder");
}

TEST_F(FileSystemUtilitiesTest, OpenLogFileAppends) {
    // Each pass opens and closes the file anew, so the second line survives only if opening for
    // appending keeps the first.
    for (const char* line : {"one", "two"}) {
        std::string name = "transaction.log";
        auto log = OpenLogFile(name, TextFileMode::ForAppending, true, TextFileFormat::Ascii);
        ASSERT_TRUE(log);
        log->WriteLine(line);
        log->Close();
    }
    std::ifstream in(platform.TemporaryFolder() / "transaction.log");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "one\r\ntwo\r\n");

    // An empty name is replaced by a generated one; only its prefix is checked.
    std::string fresh;
    ASSERT_TRUE(OpenLogFile(fresh, TextFileMode::ForWriting, true, TextFileFormat::Ascii));
    EXPECT_EQ(fresh.substr(0, 3), "rad");

    // Opening an absent file for reading with creation off counts as a failure and is reported,
    // unlike a missing temporary folder.
    std::string absent = "absent.log";
    EXPECT_FALSE(OpenLogFile(absent, TextFileMode::ForReading, false, TextFileFormat::Ascii));
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "OpenLogFile");
}

TEST_F(FileSystemUtilitiesTest, FindFileInFolderSearchesDepthFirstWithoutReporting) {
    // Both files match the name when case is ignored. Searching depth first finds the one nested
    // under a; a search level by level would return b\pump.sym instead.
    Touch(platform.TemporaryFolder() / "lib" / "a" / "deep" / "Pump.sym");
    Touch(platform.TemporaryFolder() / "lib" / "b" / "pump.sym");
    const FileSystemItem library{"lib", AddTrailingBackslash(Temp()) + "lib"};
    const auto found = FindFileInFolder(library, "PUMP.SYM");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Path, library.Path + "\\a\\deep\\Pump.sym");
    EXPECT_FALSE(FindFileInFolder(library, "valve.sym"));
    EXPECT_FALSE(FindFileInFolder(std::nullopt, "pump.sym"));
    EXPECT_FALSE(FindFileInFolder(FileSystemItem{"gone", "C:\\gone"}, "pump.sym"));
    EXPECT_TRUE(platform.Trace().Records().empty());
    EXPECT_TRUE(FileExists(found->Path));
    EXPECT_FALSE(FileExists(library.Path + "\\nothing"));
}

TEST_F(FileSystemUtilitiesTest, DriveLetterPathsLiveUnderTheDriveRoot) {
    // The platform keeps drive C in drives/C under the scratch directory. Lookups accept the drive
    // letter in either case, and FromDisk maps the disk path back to the backslash form.
    Touch(platform.Scratch() / "drives" / "C" / "Symbols" / "x.sym");
    EXPECT_TRUE(FileExists("C:\\Symbols\\x.sym"));
    EXPECT_TRUE(FileExists("c:\\Symbols\\x.sym"));
    EXPECT_EQ(platform.Files().FromDisk(platform.Scratch() / "drives" / "C" / "Symbols"), "C:\\Symbols");
}

TEST(PathPiecesTest, SplitAndJoinBackslashPaths) {
    EXPECT_EQ(FileNameFromPath("C:\\a\\b.sym"), "b.sym");
    EXPECT_EQ(FileNameFromPath("b.sym"), "b.sym");
    EXPECT_EQ(AddTrailingBackslash("C:\\a"), "C:\\a\\");
    EXPECT_EQ(AddTrailingBackslash("C:\\a\\"), "C:\\a\\");
    EXPECT_EQ(RemoveTrailingBackslash(Variant("C:\\a\\")), "C:\\a");
    EXPECT_EQ(RemoveTrailingBackslash(Variant("C:\\a")), "C:\\a");
    EXPECT_EQ(FileExtension("C:\\a\\b.pfd"), ".pfd");
    EXPECT_EQ(FileExtension("C:\\v1.2\\drawing"), ".2\\drawing");
    EXPECT_EQ(FileExtension("C:\\a\\b"), "");
}

TEST(PathPiecesTest, RelativePathIgnoresCaseAndRefusesPathsOutsideTheBase) {
    EXPECT_EQ(RelativePath("C:\\Lib\\", "c:\\lib\\Pumps\\p.sym"), "Pumps\\p.sym");
    EXPECT_EQ(RelativePath("C:\\Lib\\", "C:\\Other\\p.sym"), "");
    // The base's trailing backslash is part of the comparison: its seventh character meets the r
    // of Library, so a folder that merely starts with the same letters is outside.
    EXPECT_EQ(RelativePath("C:\\Lib\\", "C:\\Library\\p.sym"), "");
    EXPECT_EQ(RelativePath("C:\\Lib", "C:\\Lib\\p.sym"), "\\p.sym");  // as many characters as the base has
}

using CreateGuidTest = PlatformTest;

TEST_F(CreateGuidTest, WritesThirtyTwoUpperCaseDigitsInFieldOrder) {
    // The fields give 8, 4, 4 and 16 digits in that order. Bytes below 0x10 keep their leading
    // zero, so 0x01 becomes 01 and the total stays 32.
    const Guid guid{0x6B29FC40, 0xCA47, 0x1067, {0xB3, 0x1D, 0x00, 0xDD, 0x01, 0x06, 0x62, 0xDA}};
    platform.Guids().Push(guid);
    EXPECT_EQ(SystemFunctions::CreateGUID(), "6B29FC40CA471067B31D00DD010662DA");
}

TEST_F(CreateGuidTest, GivesZerosWhenNoGuidCanBeMade) {
    // A source that reports failure yields eight zeros, not 32, and shows the user nothing.
    platform.Guids().SetFailing(true);
    EXPECT_EQ(SystemFunctions::CreateGUID(), "00000000");
    EXPECT_TRUE(platform.UserInterface().Messages().empty());
}

TEST_F(CreateGuidTest, ShowsAnUnexpectedErrorInAMessageBox) {
    // Without any source the call runs into an error instead of a refusal: the result is the same
    // zeros, but a message box appears. The rfind from position 0 tests that the prompt starts
    // with the given text.
    Ports().Guids = nullptr;
    EXPECT_EQ(SystemFunctions::CreateGUID(), "00000000");
    ASSERT_EQ(platform.UserInterface().Messages().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Messages()[0].Prompt.rfind("Error 91: ", 0), 0u);
}

TEST(RandomGuidTest, MakesDistinctVersionFourGuids) {
    RandomGuidSource source;
    Guid a, b;
    ASSERT_TRUE(source.NewGuid(a));
    ASSERT_TRUE(source.NewGuid(b));
    EXPECT_NE(SystemFunctions::GuidText(a), SystemFunctions::GuidText(b));
    // The top four bits of Data3 hold the GUID version, and 4 marks a randomly generated one.
    EXPECT_EQ(a.Data3 >> 12, 4);
}

}  // namespace

namespace {

TEST(AbsolutePathTest, ResolvesAgainstTheBaseAsTheFileSystemObjectDoes) {
    // Relative paths start at C:\Lib, so .. in the second case drops Lib, while the single dot and
    // the trailing backslash vanish. A leading backslash keeps only the base's drive, drive and
    // server paths ignore the base, and surplus .. steps stop at the root.
    const std::pair<const char*, const char*> cases[] = {
        {"Symbols", "C:\\Lib\\Symbols"},
        {"..\\Shared\\.\\Symbols\\", "C:\\Shared\\Symbols"},
        {"D:\\Symbols", "D:\\Symbols"},
        {"\\Symbols", "C:\\Symbols"},
        {"\\\\srv\\lib", "\\\\srv\\lib"},
        {"..\\..\\..", "C:\\"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(FileSystemUtilities::AbsolutePath("C:\\Lib", path), expected) << path;
}

}  // namespace
