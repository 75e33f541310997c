// The page's text as the player sees it: what was printed and still shows, blanks elsewhere.
#include <gtest/gtest.h>

#include "platform/host/shown_text.h"
#include "platform/page.h"

namespace keno {
namespace {

TEST(ShownText, IsWhatStillShowsOfWhatWasPrinted) {
    Page page;
    page.SetGraphicsMode();
    page.SetTextGrid(80, 60);
    const auto print = [&](int row, int column, int color, std::string_view text) {
        page.Locate(row, column);
        page.SetColor(color);
        page.PrintText(text, false);
    };
    print(1, 1, 14, "END");
    print(2, 1, 4, "T");  // painted over below, as a menu box's fill covers a hot key
    print(3, 1, 14, "GONE");
    print(3, 1, 0, "GONE");  // printed in black: erased
    print(4, 2, 14, "\xB3\xC4");  // box lines, in code page 437
    page.Paint(100, 100, 1, 14);  // blue everywhere but on yellow
    const std::vector<std::string> rows = ShownText(page);
    ASSERT_EQ(rows.size(), 60u);
    EXPECT_EQ(rows[0], "END" + std::string(77, ' '));
    EXPECT_EQ(rows[1], std::string(80, ' '));
    EXPECT_EQ(rows[2], std::string(80, ' '));
    EXPECT_EQ(rows[3], " \u2502\u2500" + std::string(77, ' '));
    EXPECT_EQ(rows[59], std::string(80, ' '));
    // A few cells of a row, in the game's own code page.
    EXPECT_EQ(ShownCells(page, 1, 1, 4), "END ");
    EXPECT_EQ(ShownCells(page, 2, 1, 1), " ");
    EXPECT_EQ(ShownCells(page, 4, 2, 2), "\xB3\xC4");
}

TEST(ShownText, ReadsTheStartScreensGrid) {
    Page page;
    page.SetGraphicsMode();  // 80 x 30, 8 x 16 cells
    page.Locate(30, 75);
    page.SetColor(7);
    page.PrintText("_ok", false);  // the underscore shows only in the lowest rows of its cell
    const std::vector<std::string> rows = ShownText(page);
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[29], std::string(74, ' ') + "_ok   ");
}

}  // namespace
}  // namespace keno
