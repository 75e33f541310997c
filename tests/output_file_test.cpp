// Files a run writes: numbered files created under a name of their own even when many
// writers race for the same names, devices and links written through, and a failed write
// that says why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "harness.h"
#include "platform/error.h"
#include "platform/host/output_file.h"
#include "platform/page.h"
#include "platform/host/png.h"

namespace keno {
namespace {

using test::ReadFile;
using test::TempDir;

TEST(OutputFile, NumberedFilesRacingForOneNameEachGetTheirOwn) {
    const TempDir dir;
    // Takes the plain name before the race, so the writers' numbers must start at 2.
    test::WriteFile(dir / "shot.png", "there before");
    constexpr int kWriters = 8, kFiles = 100;
    std::vector<std::thread> writers;
    // The writer's number is copied into each thread because the loop goes on changing it; the
    // folder is shared by reference and outlives the threads, which are joined below.
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < kFiles; ++i) {
                // Finding a free name and creating the file must be one step here: with a separate
                // check first, two writers could see the same number free and both take it.
                OutputFile out = OutputFile::CreateNumbered(dir / "shot.png", "screenshot");
                // Writer and round together make each text unique, so a file that was overwritten
                // shows up as a missing text.
                out.Write(std::to_string(w) + " " + std::to_string(i));
                out.Close();
            }
        });
    for (std::thread& t : writers) t.join();

    EXPECT_EQ(ReadFile(dir / "shot.png"), "there before");
    std::set<std::string> contents, names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.insert(entry.path().filename().string());
        contents.insert(ReadFile(entry.path()));
    }
    // 8 writers with 100 files each, and the one from before, make 801 names and 801 different
    // texts.
    EXPECT_EQ(names.size(), 1u + kWriters * kFiles);
    EXPECT_EQ(contents.size(), 1u + kWriters * kFiles) << "a file was written by two writers";
    // The numbers must run from 2 to 801 without a gap, so losing a race must not skip a free
    // number.
    for (int n = 2; n <= 1 + kWriters * kFiles; ++n)
        EXPECT_TRUE(names.contains("shot-" + std::to_string(n) + ".png")) << n;
}

// Where a new file goes: its own name, else the next free number; a device as it is; through
// a link to a missing file. Discard removes only a file that was made.
struct NumberedCase {
    const char* name;
    std::function<void(const TempDir&)> before;
    // These are functions because the folder exists only once the test runs. The path asked for,
    // the path that Path() reports and the file that receives the bytes can all differ: a link to
    // a missing file keeps its own name while the bytes land in its target.
    std::function<std::filesystem::path(const TempDir&)> asked, named, holding;  // holding: "" for a device
};

void PrintTo(const NumberedCase& c, std::ostream* out) { *out << c.name; }

class NumberedFile : public testing::TestWithParam<NumberedCase> {};

TEST_P(NumberedFile, IsNewOrADeviceWrittenAsItIs) {
    const NumberedCase& c = GetParam();
    const TempDir dir;
    c.before(dir);
    OutputFile out = OutputFile::CreateNumbered(c.asked(dir), "recording");
    out.Write("new");
    EXPECT_EQ(out.Path(), c.named(dir));
    const std::filesystem::path holding = c.holding(dir);
    if (!holding.empty()) {
        // Read before any Close, so the bytes must already have reached the file and not wait in a
        // buffer.
        EXPECT_EQ(ReadFile(holding), "new");
    }
    out.Discard();
    if (!holding.empty()) {
        EXPECT_FALSE(std::filesystem::exists(holding));
    }
    // Discard on the device case must leave the device in place.
    EXPECT_TRUE(std::filesystem::exists("/dev/null"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // This check follows links: a link whose target is gone is passed over, and a link to an
        // old file is read through, which shows that the old file kept its text.
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadFile(entry.path()), "there before") << entry.path();
        }
    }
}

// Holds only the pointer to the name, which is fine for the string literals used here.
const auto kIn = [](const char* name) { return [name](const TempDir& dir) { return dir / name; }; };
const auto kNothing = [](const TempDir&) {};

// With a.krec and a-2.krec taken, the next free name is a-3.krec. A link to an existing file
// counts as a taken name, so the new file is l-2.krec beside it and the target is left alone.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberedFile,
    testing::Values(
        NumberedCase{"Free", kNothing, kIn("a.krec"), kIn("a.krec"), kIn("a.krec")},
        NumberedCase{"Taken",
                     [](const TempDir& dir) {
                         test::WriteFile(dir / "a.krec", "there before");
                         test::WriteFile(dir / "a-2.krec", "there before");
                     },
                     kIn("a.krec"), kIn("a-3.krec"), kIn("a-3.krec")},
        NumberedCase{"Device", kNothing, [](const TempDir&) { return std::filesystem::path("/dev/null"); },
                     [](const TempDir&) { return std::filesystem::path("/dev/null"); },
                     [](const TempDir&) { return std::filesystem::path(); }},
        NumberedCase{"LinkToAMissingFile",
                     [](const TempDir& dir) {
                         std::filesystem::create_directory(dir / "real");
                         // The relative target is resolved from the folder that holds the link.
                         // The folder real is made first so that the file can be created in it.
                         std::filesystem::create_symlink("real/r.krec", dir / "l.krec");
                     },
                     kIn("l.krec"), kIn("l.krec"), kIn("real/r.krec")},
        NumberedCase{"LinkToAFile",
                     [](const TempDir& dir) {
                         test::WriteFile(dir / "r.krec", "there before");
                         std::filesystem::create_symlink("r.krec", dir / "l.krec");
                     },
                     kIn("l.krec"), kIn("l-2.krec"), kIn("l-2.krec")}),
    [](const testing::TestParamInfo<NumberedCase>& info) { return std::string(info.param.name); });

// A FIFO nobody reads is refused at once; a folder full of one name says so.
TEST(OutputFile, ANumberedFileIsRefusedWithoutAReaderOrAFreeName) {
    const TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "f.krec").c_str(), 0644), 0);
    try {
        // A blocking open for writing would wait here until a reader came and hang the test. A
        // non-blocking one fails at once with the system's "No such device or address".
        OutputFile::CreateNumbered(dir / "f.krec", "recording");
        ADD_FAILURE() << "a FIFO without a reader was opened";
    } catch (const OutputError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write recording " + (dir / "f.krec").string() + ": No such device or address");
    }
    test::WriteFile(dir / "s.png", "");
    // With s.png this takes 9999 names, up to s-9999.png. The search must end there, and the error
    // names the last one tried.
    for (int n = 2; n <= 9999; ++n) test::WriteFile(dir / ("s-" + std::to_string(n) + ".png"), "");
    try {
        OutputFile::CreateNumbered(dir / "s.png", "screenshot");
        ADD_FAILURE() << "a ten-thousandth name was taken";
    } catch (const OutputError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write screenshot " + (dir / "s-9999.png").string() + ": File exists");
    }
}

TEST(OutputFile, AWriteThatFailsSaysWhy) {
    const TempDir dir;
    const Page page;
    std::string error;
    // The page's PNG is larger than 100 bytes, so the write itself fails and not the opening. The
    // error is caught inside the callback and only its text is carried out; if nothing is thrown
    // the text stays empty and the comparison fails.
    test::WithFileSizeLimit(100, [&] {
        try {
            WritePagePng(page, dir / "page.png");
        } catch (const OutputError& e) {
            error = e.what();
        }
    });
    EXPECT_EQ(error, "cannot write screenshot " + (dir / "page.png").string() + ": File too large");
    // A missing folder is reported as an error and not created.
    EXPECT_THROW(OutputFile::CreateNumbered(dir / "missing" / "shot.png", "screenshot"), OutputError);
}

}  // namespace
}  // namespace keno
