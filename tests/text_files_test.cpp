// The text-file services: reading integers, one open file, names in any case, safe saves.
#include <gtest/gtest.h>

#include <variant>

#include "harness.h"
#include "platform/error.h"
#include "platform/headless/script.h"
#include "platform/text_files.h"

namespace keno {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// What one read gives: a value, or the error it raises.
using Read = std::variant<int, ErrorCode>;

// A file's whole contents and the reads it must give. An error, where one is expected, is the last
// read of its case.
struct ReadCase {
    std::string contents;
    std::vector<Read> reads;  // read in turn while AtEnd is false; then AtEnd must be true
};

TEST(ReadInteger, TableOfFileContents) {
    const ErrorCode overflow = ErrorCode::Overflow;
    // An empty line or one without digits reads as 0, and halves go to the even number: 2.5 gives
    // 2, 3.5 gives 4. The byte 0x1A ends the file, so nothing follows the 4. Of 300 zeros and a 7,
    // the 7 lies past the kept characters and the field reads 0. With kMaxInputBytes - 1 spaces
    // before "12", just the 1 lies within the limit, so it is read alone and the 5 is never
    // reached.
    const ReadCase cases[] = {
        {"5\r\n17\r\n80\r\n0\r\n", {5, 17, 80, 0}},
        {"", {}},
        {"\r\n", {0}},
        {"\r\n\r\n9\r\n", {0, 0, 9}},
        {"  12  \r\n", {12}},
        {"3,4\r\n", {3, 4}},
        {"12 34\r\n", {12, 34}},
        {"7", {7}},
        {"1\n2\n", {1, 2}},
        {"-3\r\n", {-3}},
        {"2.5\r\n3.5\r\n", {2, 4}},
        {"abc\r\n6\r\n", {0, 6}},
        {"32767\r\n-32768\r\n", {32767, -32768}},
        {"99999\r\n", {overflow}},
        {"4\r\n\x1a", {4}},
        // A field keeps its first characters; the rest of it is passed over.
        {std::string(300, '0') + "7\r\n3\r\n", {0, 3}},
        {"1" + std::string(kMaxFieldChars - 1, '0') + "0\r\n", {overflow}},
        // The file ends, as far as the reader goes, after its first kMaxInputBytes.
        {std::string(kMaxInputBytes - 1, ' ') + "12\r\n5\r\n", {1}},
        {std::string(kMaxInputBytes, '\0'), {0}},
    };
    for (const ReadCase& c : cases) {
        TempDir dir;
        WriteFile(dir / "F.DAT", c.contents);
        // Makes line ends and control characters visible in failure messages.
        const std::string shown = Escaped(c.contents);
        TextFiles files(dir.path());
        files.OpenInput("F.DAT", 1);
        for (const Read& expected : c.reads) {
            // Stops the test here, since a read at the end would throw and hide which case went
            // wrong.
            ASSERT_FALSE(files.AtEnd(1)) << shown;
            if (std::holds_alternative<int>(expected)) {
                EXPECT_EQ(files.ReadInteger(1), std::get<int>(expected)) << shown;
            } else {
                try {
                    files.ReadInteger(1);
                    // Reached just when the read raised nothing.
                    ADD_FAILURE() << shown;
                } catch (const PlatformError& e) {
                    EXPECT_EQ(e.code(), std::get<ErrorCode>(expected)) << shown;
                }
                break;
            }
        }
        // After an error the position in the file is not checked. The test for empty comes first
        // because `back()` needs an element.
        if (!c.reads.empty() && std::holds_alternative<ErrorCode>(c.reads.back())) continue;
        EXPECT_TRUE(files.AtEnd(1)) << shown;
        try {
            files.ReadInteger(1);
            ADD_FAILURE() << "read past the end of " << shown;
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), "Input past end of file");
        }
        files.CloseFile(1);
    }
}

TEST(TextFiles, MissingFileAndMisuse) {
    TempDir dir;
    TextFiles files(dir.path());
    // Caught by hand because both the message and the name of the failing service are checked.
    try {
        files.OpenInput("NONE.DAT", 1);
        ADD_FAILURE();
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "File not found");
        EXPECT_EQ(e.where(), "OpenInput");
    }
    WriteFile(dir / "A.DAT", "1\r\n");
    // Stays open through the three misuses below. None of them may close it, or the first
    // CloseFile would throw as the second one must.
    files.OpenInput("A.DAT", 1);
    EXPECT_THROW(files.OpenOutput("B.DAT", 2), PlatformError);  // one file at a time
    EXPECT_THROW(files.WriteInteger(1, 5), PlatformError);      // opened for input
    EXPECT_THROW(files.ReadInteger(2), PlatformError);          // not open
    files.CloseFile(1);
    EXPECT_THROW(files.CloseFile(1), PlatformError);
}

// No padding and no leading space, a minus sign where needed, and CR LF after every number, the
// last one too.
TEST(TextFiles, WritesDigitsWithCrLf) {
    TempDir dir;
    TextFiles files(dir.path());
    files.OpenOutput("OUT.DAT", 1);
    for (int v : {5, 17, -80, 0}) files.WriteInteger(1, v);
    files.CloseFile(1);
    EXPECT_EQ(ReadFile(dir / "OUT.DAT"), "5\r\n17\r\n-80\r\n0\r\n");
}

TEST(TextFiles, MissingFolderReadsAsNoFileAndIsMadeAtTheFirstWrite) {
    TempDir dir;
    // Neither folder exists yet; constructing the object must not fail for that.
    TextFiles files(dir / "data" / "keno");
    EXPECT_THROW(files.OpenInput("DUDE10.DAT", 1), PlatformError);
    files.OpenOutput("Dude10.dat", 1);
    files.WriteInteger(1, 0);
    files.CloseFile(1);
    EXPECT_EQ(ReadFile(dir / "data" / "keno" / "Dude10.dat"), "0\r\n");
    // A plain file stands where a folder is needed, so the folder cannot be made and opening for
    // output must report it.
    WriteFile(dir / "plain", "x");
    TextFiles in_a_file(dir / "plain" / "keno");
    EXPECT_THROW(in_a_file.OpenOutput("Dude10.dat", 1), PlatformError);
}

// The name on disk is in lower case. Reading through one spelling and writing through another must
// both reach it, and the write keeps the existing name.
TEST(TextFiles, EverySpellingReachesTheOneFile) {
    TempDir dir;
    WriteFile(dir / "dude10.dat", "3\r\n0\r\n");
    TextFiles files(dir.path());
    files.OpenInput("DUDE10.DAT", 1);
    EXPECT_EQ(files.ReadInteger(1), 3);
    files.CloseFile(1);
    files.OpenOutput("Dude10.dat", 1);
    files.WriteInteger(1, 9);
    files.CloseFile(1);
    // A write that made a second file under its own spelling would show up as a second name.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"dude10.dat"});
    EXPECT_EQ(ReadFile(dir / "dude10.dat"), "9\r\n");
}

TEST(TextFiles, UnfinishedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    WriteFile(dir / "P.DAT", "1\r\n2\r\n0\r\n");
    {
        // The inner scope destroys the object with the output still open, which must drop the new
        // contents instead of putting them in place.
        TextFiles files(dir.path());
        files.OpenOutput("P.DAT", 1);
        files.WriteInteger(1, 42);
    }  // the program stops before the file is closed
    EXPECT_EQ(ReadFile(dir / "P.DAT"), "1\r\n2\r\n0\r\n");
    // Just P.DAT: no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A file size limit makes the write itself fail, as a full disk would.
TEST(TextFiles, FailedWriteLeavesTheOldFileWholeAndReportsIt) {
    TempDir dir;
    WriteFile(dir / "P.DAT", "1\r\n2\r\n0\r\n");
    TextFiles files(dir.path());
    files.OpenOutput("P.DAT", 1);
    // Ten lines of 7 bytes make 70, well over the limit of 8 set below.
    for (int i = 0; i < 10; ++i) files.WriteInteger(1, 12345);

    // The limit is set around the close alone, so this is where the failure has to be reported.
    const bool failed = !test::WithFileSizeLimit(8, [&] { files.CloseFile(1); }).empty();
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadFile(dir / "P.DAT"), "1\r\n2\r\n0\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    files.OpenInput("P.DAT", 1);  // nothing is left open
    files.CloseFile(1);
}

// The new file takes the old one's permissions, also when a link leads to it.
TEST(TextFiles, ReplacedFileKeepsItsPermissions) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directory(dir / "real");
    WriteFile(dir / "real/P.DAT", "1\r\n");
    // Differs from the 0644 that a new file gets under the usual umask, so lost permissions show.
    fs::permissions(dir / "real/P.DAT", fs::perms(0640));
    // The link's target is relative to the link's own folder.
    fs::create_symlink("real/P.DAT", dir / "P.DAT");
    TextFiles files(dir.path());
    files.OpenOutput("P.DAT", 1);
    files.WriteInteger(1, 7);
    files.CloseFile(1);
    // Putting the new file in the link's place would leave the old 1 here and a plain file where
    // the link was.
    EXPECT_EQ(ReadFile(dir / "real/P.DAT"), "7\r\n");
    EXPECT_EQ(fs::status(dir / "real/P.DAT").permissions(), fs::perms(0640));
    EXPECT_TRUE(fs::is_symlink(dir / "P.DAT"));
}

}  // namespace
}  // namespace keno
