// The span fill, and the reference fill it is checked against, on small hand-made pages. '#' is the border colour (14), '.' colour 0, a
// digit or letter a-f that colour index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fill.h"
#include "platform/reference_fill.h"

namespace keno {
namespace {

constexpr uint8_t kBorder = 14;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

Picture Parse(const std::vector<std::string>& rows) {
    Picture p{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows)
        for (char c : row) p.pixels.push_back(c == '#' ? kBorder : c == '.' ? 0 : static_cast<uint8_t>(std::stoi(std::string(1, c), nullptr, 16)));
    return p;
}

struct FillCase {
    const char* name;
    std::vector<std::string> before;
    int x, y;
    uint8_t color;
    std::vector<std::string> after;
};

class FillTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillTest, FillsExactlyTheReachablePixels) {
    const FillCase& c = GetParam();
    Picture page = Parse(c.before);
    Picture reference = page;
    SpanFill(page.pixels, page.width, page.height, c.x, c.y, c.color, kBorder);
    ReferenceSpanFill(reference.pixels, reference.width, reference.height, c.x, c.y, c.color, kBorder);
    EXPECT_EQ(page.pixels, Parse(c.after).pixels);
    EXPECT_EQ(reference.pixels, Parse(c.after).pixels);
}

INSTANTIATE_TEST_SUITE_P(
    HandMadePages, FillTest,
    testing::Values(
        FillCase{"ClosedRegion",
                 {"..........", ".#####....", ".#...#....", ".#.#.#....", ".#####....", ".........."}, 2, 2, 1,
                 {"..........", ".#####....", ".#111#....", ".#1#1#....", ".#####....", ".........."}},
        FillCase{"LeakThroughGap",
                 {"......", ".####.", ".#..#.", ".#..#.", ".##.#.", "......"}, 2, 2, 9,
                 {"999999", "9####9", "9#99#9", "9#99#9", "9##9#9", "999999"}},
        FillCase{"SeedOnBorderPaintsNothing", {"....", ".##.", "...."}, 1, 1, 4, {"....", ".##.", "...."}},
        FillCase{"SeedOffPagePaintsNothing", {"....", "...."}, 4, 0, 4, {"....", "...."}},
        FillCase{"SeedAboveThePageBottom", {"....", "...."}, 0, 2, 4, {"....", "...."}},
        // Glyphs of other colours inside a region are recoloured; only the border stops it.
        FillCase{"RecolorsOtherColors", {"#####", "#.c.#", "#5.7#", "#####"}, 1, 1, 1,
                 {"#####", "#111#", "#111#", "#####"}},
        // A run already wholly of the fill colour does not spread, so what lies beyond it
        // is not reached; the seed's own run spreads regardless.
        FillCase{"UnchangedRunStopsTheSpread", {"#####", "#...#", "#111#", "#...#", "#####"}, 1, 1, 1,
                 {"#####", "#111#", "#111#", "#...#", "#####"}},
        FillCase{"SeedRunAlreadyFilledStillSpreads", {"#####", "#111#", "#...#", "#####"}, 1, 1, 1,
                 {"#####", "#111#", "#111#", "#####"}},
        // A U shape: the fill goes down one arm, along the bottom and up the other.
        FillCase{"ReachesAroundCorners", {"#.#.#", "#.#.#", "#...#", "#####"}, 1, 0, 3,
                 {"#3#3#", "#3#3#", "#333#", "#####"}}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keno
