// The board after start-up: its text, its fills and its fields, and a golden screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "board/board_text.h"
#include "board/painting.h"
#include "harness.h"
#include "platform/host/png.h"

namespace keno {
namespace {

using test::GameRun;
using test::PlayScript;
using test::RunSetup;

std::vector<std::string> BoardLines() {
    std::ifstream in(std::string(KENO_GOLDEN_DIR) + "/board_lines.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Start-up with the keyboard welcome and one key, with picks 5, 17 and 80 saved.
GameRun StartWithPicks(const std::string& picks = "5\r\n17\r\n80\r\n0\r\n") {
    RunSetup setup;
    setup.write_picks = true;
    setup.picks_file = picks;
    return PlayScript("key x\n", setup);
}

// Cells a field or the bet menu's bar prints into, which therefore differ from the board text:
// the top box, the pick count (" 3 "), the bet, the credits, the labels and the sound state.
bool InField(int row, int column) {
    const auto in = [&](const Field& f) { return row == f.row && column >= f.column && column < f.column + f.width; };
    const Field first = test::MainLabel(kEraseBox), last = test::MainLabel(kQuitBox);
    const Field labels{kLabelRow, first.column, last.column + last.width - first.column};
    return (row >= kTopBoxLine.row && row <= kTopBoxLastRow && in(AtRow(kTopBoxLine, row))) ||
           in({kPickCountField.row, kPickCountField.column, 3}) || in(kBetField) || in(kCreditsField) || in(labels) ||
           in(kSoundStateField);
}

TEST(Board, TextStandsFromColumnFourInYellow) {
    const GameRun run = StartWithPicks();
    const std::vector<std::string> lines = BoardLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kBoardLines));
    EXPECT_EQ(run.state["grid"], nlohmann::json({80, 60}));
    for (int row = 1; row <= kBoardLines; ++row) {
        for (int column = kBoardColumn; column < kBoardColumn + kBoardWidth; ++column) {
            if (InField(row, column)) continue;
            EXPECT_EQ(run.Text(row, column, 1), test::Utf8Slice(lines[row - 1], column - kBoardColumn, 1))
                << "row " << row << " column " << column;
        }
        EXPECT_EQ(run.Text(row, 1, kBoardColumn - 1), "   ") << row;
        EXPECT_EQ(run.Ink(row, kBoardColumn, kBoardWidth).find_first_not_of(row == kLabelRow ? "e0f4" : "e0f"),
                  std::string::npos)
            << row;
    }
    EXPECT_EQ(run.Text(kBoardLines + 1, 1, 80), std::string(80, ' '));
}

TEST(Board, CellsSlotsAndTopBoxAreFilled) {
    const GameRun run = StartWithPicks();
    for (int n = 1; n <= 80; ++n) {
        const Point p = CellFillPoint(n);
        EXPECT_EQ(run.Pixel(p.x, p.y), (n == 5 || n == 17 || n == 80) ? 7 : 1) << "cell " << n;
    }
    for (int k = 0; k < 20; ++k) EXPECT_EQ(run.Pixel(kSlotFillX[k], kSlotFillY), 11) << "slot " << k + 1;
    // The top box margins between its lines and its text rows keep the box colour.
    const Point margins[] = {{152, 6}, {300, 6}, {150, 40}, {481, 40}, {300, 82}};
    for (const Point& p : margins) EXPECT_EQ(run.Pixel(p.x, p.y), 9) << p.x << "," << p.y;
    // The first bet menu waits: its bet and Quit boxes blue, the two between light blue,
    // their frames yellow.
    EXPECT_EQ(run.Pixel(40, 430), 1);
    EXPECT_EQ(run.Pixel(360, 430), 9);
    EXPECT_EQ(run.Pixel(520, 430), 1);
    EXPECT_EQ(run.Pixel(35, 440), 14);
}

TEST(Board, FieldsShowCreditsBetPicksAndPayTable) {
    const GameRun run = StartWithPicks();
    EXPECT_EQ(run.Text(kCreditsField), " 200 ");
    EXPECT_EQ(run.Ink(kCreditsField), "fffff");
    EXPECT_EQ(run.Text(kBetField), " 0 ");
    EXPECT_EQ(run.Ink(kBetField), "fff");
    EXPECT_EQ(run.Text(kPickCountField, 3), " 3 ");
    EXPECT_EQ(run.Ink(kPickCountField, 3), "eee");
    EXPECT_EQ(run.Text(AtRow(kTopBoxLine, 5)), "      2 out of 3           0             ");
    EXPECT_EQ(run.Text(AtRow(kTopBoxLine, 6)), "      3 out of 3           0             ");
    for (int row : {2, 3, 4, 7, 8, 9, 10}) EXPECT_EQ(run.Text(AtRow(kTopBoxLine, row)), std::string(41, ' ')) << row;
    EXPECT_EQ(run.Ink(AtRow(kTopBoxLine, 5)), std::string(41, 'f'));
    EXPECT_EQ(run.state["credits"], 200);
    EXPECT_EQ(run.state["bet"], 0);
    EXPECT_EQ(run.state["pick_count"], 3);
    EXPECT_EQ(run.state["picks"], nlohmann::json({5, 17, 80, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(run.state["cell_color"], 7);
    EXPECT_EQ(run.trace.size(), 1u);  // no tone: blank cells and picks are silent
}

TEST(Board, NoPicksLeavesTheBoxBlankAndCountsZero) {
    const GameRun run = StartWithPicks("0\r\n");
    EXPECT_EQ(run.Text(kPickCountField, 3), " 0 ");
    EXPECT_EQ(run.Pixel(152, 10), 9);  // nothing printed into the box
    for (int n = 1; n <= 80; ++n) EXPECT_EQ(run.Pixel(CellFillPoint(n).x, CellFillPoint(n).y), 1);
}

TEST(Board, PicksOutsideTheBoardAreSkippedNotEnding) {
    const GameRun run = StartWithPicks("99\r\n12\r\n0\r\n");
    EXPECT_EQ(run.Pixel(CellFillPoint(12).x, CellFillPoint(12).y), 7);
    EXPECT_EQ(run.Text(kPickCountField, 3), " 2 ");
}

// The whole board with one small picks file and the first bet menu, pixel for pixel. To regenerate after an
// intended change of the look: KENO_UPDATE_GOLDEN=1 build/tests/game_tests --gtest_filter=Board.Golden*
TEST(Board, GoldenScreenshot) {
    const GameRun run = StartWithPicks("7\r\n33\r\n41\r\n80\r\n0\r\n");
    const std::string golden = std::string(KENO_GOLDEN_DIR) + "/board.png";
    if (std::getenv("KENO_UPDATE_GOLDEN")) WritePagePng(run.page, golden);
    int width = 0, height = 0;
    const std::vector<uint8_t> expected = test::ReadIndexedPng(golden, width, height);
    ASSERT_EQ(width, 640) << "missing or unreadable " << golden;
    ASSERT_EQ(height, 480);
    int differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) differing += expected[i] != run.page.Pixels()[i];
    EXPECT_EQ(differing, 0) << "pixels differ from " << golden;
}

}  // namespace
}  // namespace keno
