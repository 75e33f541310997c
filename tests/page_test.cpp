// The page: the screen number format, opaque printing, the cursor and the grids.
#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "platform/font.h"
#include "platform/page.h"

namespace keno {
namespace {

// Checks how numbers are formatted for the screen, then drives a Page through its modes, grids,
// cursor and printing and reads back pixels, characters and colours. Rows and columns count from 1
// while pixels count from 0, so the tests convert between the two. Page state builds up within a
// test, as each print starts where the cursor was left.
TEST(ScreenNumber, BlankOrMinusThenDigitsThenOneBlank) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, " 0 "},          {7, " 7 "},          {200, " 200 "},          {-1, "-1 "},
        {40000, " 40000 "}, {-32768, "-32768 "}, {2147483647, " 2147483647 "}, {INT32_MIN, "-2147483648 "},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(ScreenNumber(n), text) << n;
}

class PageTest : public testing::Test {
protected:
    // The order matters: the graphics switch sets its own grid of 30 rows, so the 60-row grid has
    // to be chosen after it. Cells are then 8 x 8 pixels.
    void SetUp() override {
        page.SetGraphicsMode();
        page.SetTextGrid(80, 60);
    }
    Page page;
};

TEST_F(PageTest, PrintingReplacesTheWholeCell) {
    page.Paint(0, 0, 9, 14);  // the whole page light blue
    page.Locate(2, 3);
    page.SetColor(14);
    page.PrintText("A", false);
    const Font& font = Font8x8();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Bit 7 of a font row is the leftmost pixel. Unlit pixels have to turn 0, not keep the
            // 9 beneath. Row 2, column 3 starts at pixel (16, 8).
            const bool lit = font.rows['A'][y] & (0x80 >> x);
            EXPECT_EQ(page.Pixel(16 + x, 8 + y), lit ? 14 : 0) << x << "," << y;
        }
    EXPECT_EQ(page.Pixel(15, 8), 9);
    EXPECT_EQ(page.TextAt(2, 3), 'A');
    EXPECT_EQ(page.InkAt(2, 3), 14);
    EXPECT_EQ(page.CursorColumn(), 4);
}

TEST_F(PageTest, LineEndsAndWrapsNeverScroll) {
    page.Locate(59, 79);
    page.PrintText("xyz", false);  // wraps after column 80 onto row 60
    EXPECT_EQ(page.TextAt(59, 80), 'y');
    EXPECT_EQ(page.TextAt(60, 1), 'z');
    // A row read whole: its cells from the first column, 0 where nothing was printed.
    EXPECT_EQ(page.TextRow(59), std::string(78, '\0') + "xy");
    EXPECT_EQ(page.TextRow(60), "z" + std::string(79, '\0'));
    EXPECT_EQ(page.InkRow(60).size(), 80u);
    EXPECT_EQ(page.InkRow(60)[0], 15);
    EXPECT_EQ(page.InkRow(60)[1], 0);
    page.PrintText("", true);  // a line end on the last row stays on it
    EXPECT_EQ(page.CursorRow(), 60);
    EXPECT_EQ(page.CursorColumn(), 1);
    page.PrintNumber(-5, true);
    EXPECT_EQ(page.CursorRow(), 60);
    EXPECT_EQ(page.TextAt(60, 1), '-');
}

TEST_F(PageTest, LocateOutsideTheGridIsAnIllegalFunctionCall) {
    const std::tuple<int, int> bad[] = {{0, 1}, {61, 1}, {1, 0}, {1, 81}};
    for (auto [row, column] : bad) {
        try {
            page.Locate(row, column);
            ADD_FAILURE() << row << "," << column;
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), "Illegal function call");
        }
    }
    page.Locate(60, 80);  // the last cell is fine
    // Empty row and column are accepted, unlike a 0, and the third argument of 0 hides the cursor.
    page.Locate({}, {}, 0, 0, 7);
    EXPECT_FALSE(page.CursorVisible());
    EXPECT_THROW(page.SetColor(16), PlatformError);
    EXPECT_THROW(page.Paint(0, 0, 16, 14), PlatformError);
}

TEST_F(PageTest, GridsHaveTheirCellSizes) {
    page.SetTextGrid(80, 30);
    page.Locate(30, 80);
    page.SetColor(15);
    page.PrintText("_", false);  // the underscore reaches the bottom rows of its cell
    bool lit_in_last_cell = false;
    // With 30 rows a cell is 16 pixels high, so row 30, column 80 covers x 632 to 639 and y 464 to
    // 479. One lit pixel there is enough.
    for (int y = 464; y < 480; ++y)
        for (int x = 632; x < 640; ++x) lit_in_last_cell |= page.Pixel(x, y) == 15;
    EXPECT_TRUE(lit_in_last_cell);
    EXPECT_THROW(page.Locate(31, 1), PlatformError);
    EXPECT_THROW(page.SetTextGrid(40, 25), PlatformError);
}

TEST(StartScreen, IsTheTextScreenBeforeTheSwitch) {
    Page page;
    EXPECT_EQ(page.Columns(), 80);
    EXPECT_EQ(page.Rows(), 25);
    page.SetGraphicsMode();
    EXPECT_EQ(page.Rows(), 30);
}

}  // namespace
}  // namespace keno
