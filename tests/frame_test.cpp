// The frame every pixel backend shows: the page's colours packed, the pointer drawn over it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/frame.h"
#include "platform/page.h"
#include "platform/palette.h"

namespace keno {
namespace {

// Red and blue swap ends between the two forms, and alpha is 255 in both: a colour of r 1, g 2, b
// 3 is 0xFF010203 in kArgb and 0xFF030201 in kAbgr.
TEST(Palette, PackedFormsHoldTheSameColours) {
    for (std::size_t i = 0; i < kVgaPalette.size(); ++i) {
        const Rgb c = kVgaPalette[i];
        EXPECT_EQ(kArgb[i], 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b) << i;
        const uint32_t abgr = kAbgr[i];
        EXPECT_EQ((abgr & 0xFF), c.r) << i;
        EXPECT_EQ((abgr >> 8 & 0xFF), c.g) << i;
        EXPECT_EQ((abgr >> 16 & 0xFF), c.b) << i;
        EXPECT_EQ(abgr >> 24, 0xFFu) << i;
    }
}

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        page.SetGraphicsMode();
        // Colour 1 is neither of the pointer's inks, 0 and 15, so a pixel shows whether the
        // pointer covered it.
        page.Paint(0, 0, 1, 14);  // all blue
    }
    uint32_t At(int x, int y) const { return frame[y * kPageWidth + x]; }
    Page page;
    // Starts as zeros, which no packed colour equals since their alpha is 255, so a pixel left
    // unwritten fails the comparison.
    std::vector<uint32_t> frame = std::vector<uint32_t>(kPageWidth * kPageHeight);
};

TEST_F(FrameTest, AHiddenPointerLeavesThePage) {
    ComposeFrame(page, {.visible = false, .x = 10, .y = 10}, kArgb, frame);
    for (const uint32_t pixel : frame) ASSERT_EQ(pixel, kArgb[1]);
}

TEST_F(FrameTest, ThePointerIsDrawnAtItsHotSpotWithThePageThroughItsBlanks) {
    ComposeFrame(page, {.visible = true, .x = 100, .y = 50}, kAbgr, frame);
    for (int row = 0; row < static_cast<int>(kPointer.size()); ++row)
        for (int column = 0; column < static_cast<int>(kPointer[row].size()); ++column) {
            const char mark = kPointer[row][column];
            const uint32_t want = mark == 'X' ? kAbgr[0] : mark == 'o' ? kAbgr[15] : kAbgr[1];
            ASSERT_EQ(At(100 + column, 50 + row), want) << column << "," << row;
        }
    // The neighbours left of and above the hot spot must stay page, which a pointer drawn one
    // pixel early would break.
    EXPECT_EQ(At(99, 50), kAbgr[1]);
    EXPECT_EQ(At(100, 49), kAbgr[1]);
}

TEST_F(FrameTest, APointerAtTheCornerIsCutAtThePageEdge) {
    ComposeFrame(page, {.visible = true, .x = kPageWidth - 1, .y = kPageHeight - 1}, kArgb, frame);
    EXPECT_EQ(At(kPageWidth - 1, kPageHeight - 1), kArgb[0]);  // the tip, and nothing past the edge
    // The pointer is cut rather than moved left to fit, so the pixel before its tip still shows
    // the page.
    EXPECT_EQ(At(kPageWidth - 2, kPageHeight - 1), kArgb[1]);
}

}  // namespace
}  // namespace keno
