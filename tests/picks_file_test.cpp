// The saved picks file: loading, saving, and the faults a save must never have.
#include <gtest/gtest.h>

#include "state/game_state.h"
#include "state/picks_file.h"
#include "harness.h"

namespace keno {
namespace {

using test::GameFixture;
using test::ReadFile;
using test::WriteFile;

// Sets up DUDE10.DAT or the global game, calls LoadPicks or SavePicks, and compares the ten places
// in memory or the bytes on disk. Neither function takes arguments: they meet the tests through
// game and the fixture's directory, so a GameFixture must exist before either is called. Saved
// files are loaded again to show that both agree on the format, and directory listings show stray
// or missing files.
std::vector<int> Picks() { return {game.picks.items.begin(), game.picks.items.end()}; }

// Sorted because the order of a directory iterator is unspecified. Comparing the whole list also
// catches leftover temporary files.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct LoadCase {
    const char* name;
    std::string contents;
    std::vector<int> picks;
    int pick_count;
};

class LoadPicksTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadPicksTest, LoadsTheNonZeroNumbersUpToTen) {
    const LoadCase& c = GetParam();
    GameFixture f;
    WriteFile(f.dir() / "DUDE10.DAT", c.contents);
    LoadPicks();
    std::vector<int> expected = c.picks;
    // The game keeps ten places and fills the unused ones with 0, so {5, 17, 80} is compared as
    // those three and seven zeros.
    expected.resize(10, 0);
    EXPECT_EQ(Picks(), expected);
    EXPECT_EQ(game.pick_count, c.pick_count);
}

// A zero is skipped and does not end the list, so in ZerosDoNotUseUpPlaces the numbers 1 to 10 are
// all kept and only 11 is dropped. Loading does not check the range: 81 and -4 count as picks.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadPicksTest,
    testing::Values(
        LoadCase{"ThreeAndZero", "5\r\n17\r\n80\r\n0\r\n", {5, 17, 80}, 3},
        LoadCase{"MoreThanTen", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n",
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10},
        LoadCase{"ZerosSkipped", "0\r\n0\r\n12\r\n", {12}, 1},
        LoadCase{"NoFinalZero", "4\r\n8\r\n15\r\n16", {4, 8, 15, 16}, 4},
        LoadCase{"EmptyFile", "", {}, 0},
        LoadCase{"BlankLineReadsAsZero", "\r\n23\r\n\r\n42\r\n", {23, 42}, 2},
        LoadCase{"OutOfRangeKept", "81\r\n-4\r\n7\r\n0\r\n", {81, -4, 7}, 3},
        LoadCase{"ZerosDoNotUseUpPlaces", "0\r\n1\r\n0\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n",
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10},
        LoadCase{"WrittenByAnEditor", "3 \r\n 9\r\n0\r\n\x1a", {3, 9}, 2}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(LoadPicks, MissingFileIsNoPicksAndCreatesNothing) {
    GameFixture f;
    LoadPicks();
    EXPECT_EQ(game.pick_count, 0);
    EXPECT_EQ(Picks(), std::vector<int>(10, 0));
    EXPECT_TRUE(Names(f.dir().path()).empty());
}

TEST(LoadPicks, OtherReadErrorsStayErrors) {
    GameFixture f;
    // 40000 exceeds 32767, the largest value of a 16-bit pick. The error must reach the caller
    // rather than pass as an empty list.
    WriteFile(f.dir() / "DUDE10.DAT", "40000\r\n");
    try {
        LoadPicks();
        ADD_FAILURE();
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), "Overflow");
    }
    GameFixture g;
    // A directory of that name means the file is not simply missing, so the rule of no picks must
    // not apply.
    std::filesystem::create_directory(g.dir() / "DUDE10.DAT");  // there, but not a readable file
    EXPECT_THROW(LoadPicks(), PlatformError);
}

struct SaveCase {
    std::vector<int> picks;
    std::string bytes;
};

TEST(SavePicks, WritesUpToTheFirstZeroAtMostTenLines) {
    const SaveCase cases[] = {
        {{5, 17, 80}, "5\r\n17\r\n80\r\n0\r\n"},
        {{}, "0\r\n"},
        {{9, 1, 72, 3, 4, 5, 6, 7, 8, 2}, "9\r\n1\r\n72\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n2\r\n"},
        {{44, 44}, "44\r\n44\r\n0\r\n"},
    };
    for (const SaveCase& c : cases) {
        // A new fixture for each case, so the picks of the case before do not remain; the empty
        // case depends on it.
        GameFixture f;
        // The places count from 1, the vector from 0.
        for (std::size_t i = 0; i < c.picks.size(); ++i) game.picks[static_cast<int>(i) + 1] = static_cast<int16_t>(c.picks[i]);
        SavePicks();
        EXPECT_EQ(ReadFile(f.dir() / "DUDE10.DAT"), c.bytes);
        // ... and it loads back to the same numbers in the same order.
        const auto saved = game.picks.items;
        // Clears the game after the copy is taken, so the numbers compared next can come only from
        // the file.
        game = GameState{};
        LoadPicks();
        EXPECT_EQ(game.picks.items, saved);
        EXPECT_EQ(game.pick_count, static_cast<int>(c.picks.size()));
    }
    EXPECT_EQ(std::string("5\r\n17\r\n80\r\n0\r\n").size(), 14u);
}

TEST(SavePicks, CreatesTheFileWhenThereIsNone) {
    GameFixture f;
    game.picks[1] = 3;
    SavePicks();
    EXPECT_EQ(Names(f.dir().path()), std::vector<std::string>{"DUDE10.DAT"});
}

// The save must find the existing file under its own spelling; on a file system that respects case
// it could otherwise leave two files.
TEST(SavePicks, ReplacesTheFileWhateverItsCase) {
    GameFixture f;
    WriteFile(f.dir() / "Dude10.dat", "1\r\n0\r\n");
    LoadPicks();
    EXPECT_EQ(game.pick_count, 1);
    game.picks[2] = 2;
    SavePicks();
    EXPECT_EQ(Names(f.dir().path()), std::vector<std::string>{"Dude10.dat"});
    EXPECT_EQ(ReadFile(f.dir() / "Dude10.dat"), "1\r\n2\r\n0\r\n");
}

TEST(SavePicks, AFailedSaveLeavesTheOldFileWhole) {
    GameFixture f;
    WriteFile(f.dir() / "DUDE10.DAT", "5\r\n0\r\n");
    // Ten lines of four bytes, 40 in all, so the limit of 4 lets just "71\r\n" through before the
    // write fails. Writing straight over the old file would have destroyed its 5 by then.
    for (int i = 1; i <= 10; ++i) game.picks[i] = static_cast<int16_t>(70 + i);

    // The disk fills up in the middle of the write.
    const std::string error = test::WithFileSizeLimit(4, SavePicks);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(f.dir() / "DUDE10.DAT"), "5\r\n0\r\n");
    EXPECT_EQ(Names(f.dir().path()), std::vector<std::string>{"DUDE10.DAT"});
}

}  // namespace
}  // namespace keno
