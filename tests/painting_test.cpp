// Painting cells and slots, and blanking the menu bar and the top box, on a printed board.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/board.h"
#include "board/menu_bar.h"
#include "board/painting.h"
#include "draw/show_picks.h"
#include "draw/pay_table.h"
#include "state/game_state.h"
#include "harness.h"

namespace keno {
namespace {

// Paints cells and slots and blanks areas of a board that has been read and drawn before each
// test. The painting functions take no arguments: a test sets fields of the shared game state,
// calls one, and reads the result from the fixture's page and its trace of tones. What a call
// leaves behind, such as the print colour or the last cell number, is checked too, since later
// calls start from it.
class PaintingTest : public testing::Test {
protected:
    void SetUp() override {
        ReadBoardLines();
        DrawBoard();
        game.speed = 2;
    }
    uint8_t Pixel(Point p) { return f.platform().page.Pixel(p.x, p.y); }

    test::GameFixture f;
};

TEST_F(PaintingTest, DrawnCellsPlayTheirTonesHitsPrintTheCount) {
    struct Case {
        int16_t number, color, sound_off, speed;
        int hz;
        double ticks;
    };
    // Colour 4 sounds at 900 Hz and colour 9 at 550 Hz, for half the speed in ticks: speed 3 gives
    // 1.5. With sound_off at -1 both colours give 30000 Hz, above human hearing, for the full
    // speed in ticks. Numbers 0 and 81 have no cell, yet still get their tone.
    const Case cases[] = {
        {12, 9, 0, 2, 550, 1},  {12, 4, 0, 2, 900, 1},    {0, 9, 0, 2, 550, 1},   {81, 4, 0, 2, 900, 1},
        {30, 9, 0, 1, 550, 0.5}, {30, 9, -1, 1, 30000, 1}, {30, 4, -1, 3, 30000, 3}, {30, 4, 0, 3, 900, 1.5},
    };
    for (const Case& c : cases) {
        game.cell_number = c.number;
        game.cell_color = c.color;
        game.sound_off = c.sound_off;
        game.speed = c.speed;
        game.hits = 7;
        PaintCell();
        const nlohmann::json tone = nlohmann::json::parse(f.TraceAtWait().back());
        EXPECT_EQ(tone["tone"], c.hz) << c.number << "/" << c.color;
        EXPECT_EQ(tone["ticks"].get<double>(), c.ticks) << c.number << "/" << c.color;
        if (c.number >= 1 && c.number <= 80) {
            EXPECT_EQ(Pixel(CellFillPoint(c.number)), c.color);
        }
    }
    EXPECT_EQ(f.Text(kHitsField, 3), " 7 ");
    EXPECT_EQ(f.platform().page.InkAt(kHitsField.row, kHitsField.column + 1), 12);
    EXPECT_EQ(f.platform().page.Color(), 12);  // left at the hits colour
}

TEST_F(PaintingTest, CellsOffTheBoardPaintNothing) {
    const std::span<const uint8_t> page = f.platform().page.Pixels();
    // A span owns no pixels, so the copy is what keeps the earlier picture for the comparison
    // after painting.
    const std::vector<uint8_t> before(page.begin(), page.end());
    for (int16_t n : {0, 81, -3}) {
        game.cell_number = n;
        game.cell_color = 7;
        PaintCell();
    }
    // Slots run from 1 to 20, so these are the nearest values outside at either end. The loop
    // above uses colour 7, which is expected to add no tone, unlike 4 and 9.
    for (int16_t k : {0, 21}) {
        game.slot_index = k;
        game.cell_color = 4;
        PaintSlot();
    }
    EXPECT_TRUE(std::ranges::equal(f.platform().page.Pixels(), before));
    EXPECT_TRUE(f.TraceAtWait().empty());
}

TEST_F(PaintingTest, SlotsFillTheirWholeRegionOnly) {
    game.slot_index = 10;
    game.cell_color = 4;
    PaintSlot();
    // Slot numbers start at 1 and kSlotFillX at 0, so slot 10 is entry 9. Entries 8 and 10 are its
    // neighbours and have to keep colour 11.
    EXPECT_EQ(f.platform().page.Pixel(kSlotFillX[9], kSlotFillY), 4);
    EXPECT_EQ(f.platform().page.Pixel(300, 380), 4);  // the slot's own column 38
    EXPECT_EQ(f.platform().page.Pixel(kSlotFillX[8], kSlotFillY), 11);
    EXPECT_EQ(f.platform().page.Pixel(kSlotFillX[10], kSlotFillY), 11);
}

TEST_F(PaintingTest, ClearBoardIsSilentAndLeavesItsLastValues) {
    game.cell_number = 5;
    game.cell_color = 4;
    PaintCell();
    // The hit just painted has added a tone, so the clearing is measured against this count and
    // not against an empty trace.
    const std::size_t tones = f.TraceAtWait().size();
    ClearBoard();
    EXPECT_EQ(f.TraceAtWait().size(), tones);
    EXPECT_EQ(Pixel(CellFillPoint(5)), 1);
    // These are the values after the last painting step: cells up to 80 in colour 1, then slots up
    // to 20 in colour 11. Code that paints after a clear has to set its own number and colour.
    EXPECT_EQ(game.cell_number, 80);
    EXPECT_EQ(game.slot_index, 20);
    EXPECT_EQ(game.cell_color, 11);
}

TEST_F(PaintingTest, ShowPicksPaintsUpToTheFirstZero) {
    for (int i = 1; i <= 10; ++i) game.picks[i] = static_cast<int16_t>(i * 8);
    game.pick_count = 10;
    ShowPicks();
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(Pixel(CellFillPoint(i * 8)), 7) << i * 8;
    EXPECT_EQ(f.Text(kPickCountField), " 10 ");
    // Showing the picks also redraws the pay table for the new count, so its line for ten hits is
    // expected in row 9.
    EXPECT_EQ(f.Text(AtRow(kTopBoxLine, 9), 17), "     10 out of 10");
}

TEST_F(PaintingTest, ClearMenuBarLeavesEmptyBlackBoxes) {
    PrintTextIn(test::MainLabel(kEraseBox), kYellow, "Erase ");
    PrintTextIn(kSoundStateField, kYellow, ": ON  :");
    // Filling the boxes with colour 1 first makes the later check for 0 meaningful: a box that was
    // skipped would still show 1.
    for (const MenuBox& box : kMenuBar) Paint(box.seed.x, box.seed.y, 1, kBorderColor);
    // A hot-key letter outside the blanked columns.
    PrintTextIn({kLabelRow, Box(kSoundBox).main.key_column, 1}, kRed, "T");
    ClearMenuBar();
    for (const MenuBox& box : kMenuBar) EXPECT_EQ(Pixel(box.seed), 0);
    EXPECT_EQ(f.Text(test::MainLabel(kEraseBox)), "      ");
    EXPECT_EQ(f.Text(kSoundStateField), "       ");
    // The red letter is gone: no pixel of its 8 x 8 cell is red.
    const int letter_x = (Box(kSoundBox).main.key_column - 1) * 8, letter_y = (kLabelRow - 1) * 8;
    // The letter's pixels are read because blank text in the label fields would not reveal a
    // letter left beside them. Column c starts at pixel (c - 1) * 8.
    for (int y = letter_y; y < letter_y + 8; ++y)
        for (int x = letter_x; x < letter_x + 8; ++x) EXPECT_NE(f.platform().page.Pixel(x, y), 4) << x << "," << y;
    EXPECT_EQ(f.platform().page.Pixel(35, 440), 14);  // the frames stay
}

TEST_F(PaintingTest, ClearPayAreaBlanksTheBoxAndKeepsTheColor) {
    game.pick_count = 10;
    ShowPayTable();
    // ShowPayTable leaves the colour at 15, so 12 is set afterwards to show that ClearPayArea puts
    // back the caller's colour.
    SetColor(12);
    ClearPayArea();
    for (int row = kTopBoxLine.row; row <= kTopBoxLastRow; ++row)
        EXPECT_EQ(f.Text(AtRow(kTopBoxLine, row)), std::string(41, ' ')) << row;
    EXPECT_EQ(f.platform().page.Pixel(152, 6), 9);
    EXPECT_EQ(f.platform().page.Color(), 12);
}

}  // namespace
}  // namespace keno
