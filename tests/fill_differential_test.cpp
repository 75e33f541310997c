// The game's fill against the reference fill: on random pages of every shape, and on every fill
// of whole games played through the menus.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/fill.h"
#include "reference/reference_fill.h"

namespace keno {
namespace {

struct RandomPage {
    int width, height;
    std::vector<uint8_t> pixels;
};

// Pages of a few colours, the border as thick or thin as `border_share`, some with long runs of
// one colour (as the board's cells are), so that both short and long runs are met.
RandomPage MakePage(std::mt19937& rng) {
    RandomPage p{std::uniform_int_distribution<int>(1, 70)(rng), std::uniform_int_distribution<int>(1, 40)(rng), {}};
    const int colors = std::uniform_int_distribution<int>(2, 5)(rng);
    const double border_share = std::uniform_real_distribution<double>(0.0, 0.6)(rng);
    const int stretch = std::uniform_int_distribution<int>(1, 24)(rng);
    std::uniform_int_distribution<int> color(0, colors - 1);
    std::bernoulli_distribution is_border(border_share);
    uint8_t pixel = 0;
    for (int i = 0; i < p.width * p.height; ++i) {
        if (i % stretch == 0) pixel = is_border(rng) ? 14 : static_cast<uint8_t>(color(rng));
        p.pixels.push_back(pixel);
    }
    return p;
}

TEST(FillDifferential, RandomPagesMatchTheReference) {
    std::mt19937 rng(16);
    for (int round = 0; round < 40000; ++round) {
        RandomPage page = MakePage(rng);
        RandomPage expected = page;
        // Seeds a little off every side too; the fill colour is at times the border's.
        const int x = std::uniform_int_distribution<int>(-2, page.width + 1)(rng);
        const int y = std::uniform_int_distribution<int>(-2, page.height + 1)(rng);
        const uint8_t color = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 4)(rng) == 0 ? 14 : std::uniform_int_distribution<int>(0, 4)(rng));
        SpanFill(page.pixels, page.width, page.height, x, y, color, 14);
        test::ReferenceSpanFill(expected.pixels, page.width, page.height, x, y, color, 14);
        ASSERT_EQ(page.pixels, expected.pixels) << "round " << round << ": " << page.width << " x " << page.height
                                                << " page, seed " << x << ", " << y << ", colour " << int{color};
    }
}

// Picks entered by keyboard, a bet, then games; the menus' faces are filled on the way.
std::string Games(const std::vector<std::vector<int>>& pick_sets, int games_each) {
    std::string script = "key Enter\nkey 1\n";
    int bet = 1;
    for (const std::vector<int>& picks : pick_sets) {
        script += "key E\nkey k\n";
        for (int n : picks) script += "type " + std::to_string(n) + "\nkey Enter\n";
        if (picks.size() < 10) script += "key Enter\n";
        bet = bet % 4 + 1;
        script += "key B\nkey " + std::to_string(bet) + "\n";
        for (int i = 0; i < games_each; ++i) script += "key S\n";
    }
    return script + "key Q\n";
}

TEST(FillDifferential, EveryFillOfWholeGamesMatchesTheReference) {
    const std::vector<std::vector<int>> pick_sets = {
        {42}, {7, 61}, {3, 33, 77}, {1, 20, 40, 80}, {5, 17, 29, 41, 53}, {8, 16, 24, 32, 48, 64},
        {2, 13, 27, 38, 49, 60, 71}, {10, 11, 12, 13, 14, 15, 16, 17}, {9, 18, 27, 36, 45, 54, 63, 72, 79},
        {71, 72, 73, 74, 75, 76, 77, 78, 79, 80}};
    for (int64_t clock : {int64_t{0}, int64_t{4321000}, int64_t{8639000}}) {
        test::FillCheck check;
        test::RunSetup setup;
        setup.clock_hundredths = clock;
        const test::GameRun run = PlayScript(Games(pick_sets, 6), setup);
        EXPECT_EQ(run.state["ended"], "quit");
        EXPECT_GT(check.fills, 60 * 100);
        EXPECT_EQ(check.differing, 0) << check.first_difference;
    }
}

}  // namespace
}  // namespace keno
