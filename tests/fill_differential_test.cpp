// The game's fill against the reference fill: on random pages of every shape, on random pages
// through the fill cache with prints between the fills, and on every fill of whole games played
// through the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/fill.h"
#include "platform/fill_cache.h"
#include "platform/font.h"
#include "platform/page.h"
#include "platform/pixel_words.h"
#include "platform/reference_fill.h"
#include "reference/fill_checks.h"

namespace keno {
namespace {

struct RandomPage {
    int width, height;
    std::vector<uint8_t> pixels;
};

// Pages of a few colours, the border as thick or thin as `border_share`, some with long runs of
// one colour (as the board's cells are), so that both short and long runs are met.
RandomPage MakePage(std::mt19937& rng, int width, int height) {
    RandomPage p{width, height, {}};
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

RandomPage MakePage(std::mt19937& rng) {
    const int width = std::uniform_int_distribution<int>(1, 70)(rng);
    return MakePage(rng, width, std::uniform_int_distribution<int>(1, 40)(rng));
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
        ReferenceSpanFill(expected.pixels, page.width, page.height, x, y, color, 14);
        ASSERT_EQ(page.pixels, expected.pixels) << "round " << round << ": " << page.width << " x " << page.height
                                                << " page, seed " << x << ", " << y << ", colour " << int{color};
    }
}

// The prints' glyphs, 8 x 8: a few shapes of set pixels (a blank, a solid block, a box that
// closes a region, bars, a diagonal), characters 0 to 5, each printed in an ink.
const Font& TestFont() {
    static constexpr std::array<std::array<uint8_t, 8>, 6> kShapes = {{
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
        {0xff, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xff},
        {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18},
        {0, 0, 0, 0xff, 0, 0, 0, 0},
        {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    }};
    static const Font font = [] {
        Font f{};
        f.height = FillCache::kBlock;
        for (std::size_t shape = 0; shape < kShapes.size(); ++shape) {
            std::copy(kShapes[shape].begin(), kShapes[shape].end(), f.rows[shape].begin());
            f.has_glyph[shape] = true;
        }
        return f;
    }();
    return font;
}

// Fills from a few seeds again and again, as the game's are, with prints between them that
// move the border or only recolour, the fill colour the border's at times, another border at
// times, the page read at random moments and the stamps at times starting again: the cached
// page always reads as the plain one.
TEST(FillDifferential, CachedFillsMatchTheReferenceThroughPrintsAndFills) {
    std::mt19937 rng(24);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int round = 0; round < 3000; ++round) {
        const int width = FillCache::kBlock * std::uniform_int_distribution<int>(1, 12)(rng);
        const int height = FillCache::kBlock * std::uniform_int_distribution<int>(1, 6)(rng);
        RandomPage page = MakePage(rng, width, height);
        if (percent(rng) < 50) {
            // Boxes of yellow lines, as the board's, over pixels of a few colours.
            const int across = std::uniform_int_distribution<int>(3, 24)(rng), down = std::uniform_int_distribution<int>(3, 24)(rng);
            for (int i = 0; i < width * height; ++i) {
                if (page.pixels[i] == 14) page.pixels[i] = 1;
                if (i % width % across == 0 || i / width % down == 0) page.pixels[i] = 14;
            }
        }
        // A tenth of the pages start the stamps near their last, so that they start again.
        const uint32_t first_stamp = percent(rng) < 10 ? std::numeric_limits<uint32_t>::max() - 20 : 0;
        test::CachedPageCheck check(width, height, page.pixels, TestFont(), first_stamp);
        std::array<std::pair<int, int>, 4> seeds;
        for (auto& seed : seeds)
            seed = {std::uniform_int_distribution<int>(0, width - 1)(rng), std::uniform_int_distribution<int>(0, height - 1)(rng)};
        // Prints made again and again at their places, as the game's fields are: block column
        // and row, shape and ink.
        std::array<std::array<int, 4>, 4> fields;
        for (auto& field : fields)
            field = {std::uniform_int_distribution<int>(0, width / FillCache::kBlock - 1)(rng),
                     std::uniform_int_distribution<int>(0, height / FillCache::kBlock - 1)(rng),
                     std::uniform_int_distribution<int>(0, 5)(rng), percent(rng) < 10 ? 14 : std::uniform_int_distribution<int>(0, 2)(rng)};
        for (int step = 0; step < 60; ++step) {
            const int what = percent(rng);
            if (what < 60) {
                auto [x, y] = seeds[std::uniform_int_distribution<std::size_t>(0, seeds.size() - 1)(rng)];
                if (percent(rng) < 5) x = std::uniform_int_distribution<int>(-2, width + 1)(rng);
                const uint8_t color = percent(rng) < 5 ? 14 : static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 2)(rng));
                check.Fill(x, y, color, percent(rng) < 3 ? 3 : 14);
            } else if (what < 90) {
                std::array<int, 4> print = fields[std::uniform_int_distribution<std::size_t>(0, fields.size() - 1)(rng)];
                if (percent(rng) < 50)
                    print = {std::uniform_int_distribution<int>(0, width / FillCache::kBlock - 1)(rng),
                             std::uniform_int_distribution<int>(0, height / FillCache::kBlock - 1)(rng),
                             std::uniform_int_distribution<int>(0, 5)(rng), percent(rng) < 10 ? 14 : std::uniform_int_distribution<int>(0, 2)(rng)};
                check.Print(print[0], print[1], static_cast<unsigned char>(print[2]), static_cast<uint8_t>(print[3]));
            } else {
                ASSERT_EQ(check.Compare(), "") << "round " << round;
            }
        }
        ASSERT_EQ(check.Compare(), "") << "round " << round;
    }
}

// The stamps start again at a print of what a block shows, over a fill that waits to be
// painted: the fill still lies under the print.
TEST(FillDifferential, StampsStartAgainUnderAPrint) {
    test::CachedPageCheck check(16, 8, std::vector<uint8_t>(16 * 8, 0), TestFont(), std::numeric_limits<uint32_t>::max() - 1);
    check.Fill(12, 4, 2, 14);
    check.Print(0, 0, 2, 1);
    check.Fill(12, 4, 3, 14);
    check.Print(0, 0, 2, 1);
    EXPECT_EQ(check.Compare(), "");
}

// A run painted by its few stores against memset: every length the stores cover and past the
// first that goes to memset, from every alignment, with nothing beside it touched.
TEST(FillDifferential, PaintRunColoursWhatMemsetDoes) {
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t n = 0; n <= 40; ++n) {
            std::array<uint8_t, 64> painted{}, expected{};
            for (std::size_t i = 0; i < painted.size(); ++i) painted[i] = expected[i] = static_cast<uint8_t>(i % 7);
            PaintRun(painted.data() + offset, n, 12);
            std::memset(expected.data() + offset, 12, n);
            ASSERT_EQ(painted, expected) << n << " pixels from " << offset;
        }
    }
}

// The page itself, its prints and fills through the cache, against a plain page on which every
// print is drawn glyph row by glyph row and every fill is the reference's: inside a yellow
// frame, text of box lines, blanks, digits and letters in a few colours (yellow among them)
// printed over and over in both grids, fills from a few seeds, the pixels read at random.
TEST(FillDifferential, PagePrintsAndFillsMatchAPlainPage) {
    std::mt19937 rng(2400);
    std::uniform_int_distribution<int> percent(0, 99);
    const std::string alphabet = "\xb3\xc4\xda\xbf\xc0\xd9\xc5\xba\xcd   012 AB";
    constexpr int kColumns = 18, kRows = 10;  // inside the frame, from row 2 and column 2
    for (int round = 0; round < 200; ++round) {
        Page page;
        page.SetGraphicsMode();
        const bool small = percent(rng) < 70;
        if (small) page.SetTextGrid(80, 60);
        const Font& font = small ? Font8x8() : Font8x16();
        std::vector<uint8_t> plain(kPageWidth * kPageHeight, 0);
        const auto print = [&](int row, int column, int color, const std::string& text) {
            page.SetColor(color);
            page.Locate(row, column);
            page.PrintText(text, false);
            for (std::size_t i = 0; i < text.size(); ++i)
                for (int y = 0; y < font.height; ++y)
                    for (int x = 0; x < 8; ++x)
                        plain[((row - 1) * font.height + y) * kPageWidth + (column - 1 + static_cast<int>(i)) * 8 + x] =
                            font.rows[static_cast<unsigned char>(text[i])][y] & (0x80 >> x) ? static_cast<uint8_t>(color) : 0;
        };
        print(1, 1, 14, "\xda" + std::string(kColumns, '\xc4') + "\xbf");
        for (int row = 2; row <= kRows + 1; ++row) print(row, 1, 14, "\xb3" + std::string(kColumns, ' ') + "\xb3");
        print(kRows + 2, 1, 14, "\xc0" + std::string(kColumns, '\xc4') + "\xd9");
        std::array<std::pair<int, int>, 3> seeds;
        for (auto& seed : seeds)
            seed = {std::uniform_int_distribution<int>(8, 8 * kColumns + 7)(rng), std::uniform_int_distribution<int>(font.height, font.height * (kRows + 1) - 1)(rng)};
        // Fields printed again and again at their places, as the pay table is: row, column,
        // colour and text.
        struct Field {
            int row, column, color;
            std::string text;
        };
        const auto random_text = [&] {
            std::string text(std::uniform_int_distribution<std::size_t>(1, 8)(rng), ' ');
            for (char& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
            return text;
        };
        const auto random_field = [&] {
            const std::string text = random_text();
            return Field{std::uniform_int_distribution<int>(2, kRows + 1)(rng),
                         std::uniform_int_distribution<int>(2, kColumns + 2 - static_cast<int>(text.size()))(rng),
                         percent(rng) < 20 ? 14 : std::uniform_int_distribution<int>(0, 3)(rng), text};
        };
        std::array<Field, 3> fields = {random_field(), random_field(), random_field()};
        for (int step = 0; step < 80; ++step) {
            const int what = percent(rng);
            if (what < 45) {
                const auto [x, y] = seeds[std::uniform_int_distribution<std::size_t>(0, seeds.size() - 1)(rng)];
                const int color = std::uniform_int_distribution<int>(0, 3)(rng);
                page.Paint(x, y, color, 14);
                ReferenceSpanFill(plain, kPageWidth, kPageHeight, x, y, static_cast<uint8_t>(color), 14);
            } else if (what < 93) {
                const Field field = percent(rng) < 50 ? fields[std::uniform_int_distribution<std::size_t>(0, fields.size() - 1)(rng)] : random_field();
                print(field.row, field.column, field.color, field.text);
            } else {
                ASSERT_TRUE(std::ranges::equal(page.Pixels(), plain)) << "round " << round << ", step " << step;
            }
        }
        ASSERT_TRUE(std::ranges::equal(page.Pixels(), plain)) << "round " << round;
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
        setup.platform.paint_watch = &check;
        setup.clock_hundredths = clock;
        const test::GameRun run = PlayScript(Games(pick_sets, 6), setup);
        EXPECT_EQ(run.state["ended"], "quit");
        EXPECT_GT(check.fills, 60 * 100);
        EXPECT_EQ(check.differing, 0) << check.first_difference;
    }
}

}  // namespace
}  // namespace keno
