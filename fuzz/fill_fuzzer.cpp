// The game's fill against the reference fill on a page made from the input: the two must
// colour exactly the same pixels. The seed may lie off the page and the fill colour may be the
// border's. Then the fill cache against the reference on a page made alike, through a sequence
// of fills, prints and reads: whenever it is read, the cached page must be the plain one.
// Input: the pixels (a colour index in each byte's low four bits, repeated to fill the page),
// then (taken from the end) a byte each for the width, the height, the seed's x and y, the
// fill colour and the border colour, and the sequence: its length, then for each step a byte
// for what it does and two or three for where and with what.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_platform.h"
#include "platform/fill.h"
#include "platform/fill_cache.h"
#include "platform/font.h"
#include "platform/reference_fill.h"
#include "reference/fill_checks.h"

namespace {

// Wider than one word of pixels many times over, and a few rows more than a board's cell.
constexpr int kMaxWidth = 96;
constexpr int kMaxHeight = 40;
constexpr int kMaxSteps = 48;

// The prints' glyphs, 8 x 8: character c's rows are its byte repeated with a turn each row, or
// for the first few a blank, a solid block or a box; each is printed in an ink.
const keno::Font& PrintFont() {
    static const keno::Font font = [] {
        keno::Font f{};
        f.height = keno::FillCache::kBlock;
        for (int shape = 0; shape < 256; ++shape) {
            for (int y = 0; y < keno::FillCache::kBlock; ++y) {
                uint8_t bits = static_cast<uint8_t>(shape << (y % 8) | shape >> (8 - y % 8));
                if (shape < 8) bits = shape == 0 ? 0 : shape == 1 ? 0xff : (y == 0 || y == 7) ? 0xff : 0x81;
                f.rows[shape][y] = bits;
            }
            f.has_glyph[shape] = true;
        }
        return f;
    }();
    return font;
}

struct Step {
    uint8_t what, a, b, c;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const int width = provider.ConsumeIntegralInRange<int>(1, kMaxWidth);
    const int height = provider.ConsumeIntegralInRange<int>(1, kMaxHeight);
    const int x = provider.ConsumeIntegralInRange<int>(-2, width + 1);
    const int y = provider.ConsumeIntegralInRange<int>(-2, height + 1);
    const uint8_t color = provider.ConsumeIntegral<uint8_t>() & 15;
    const uint8_t border = provider.ConsumeIntegral<uint8_t>() & 15;
    std::vector<Step> steps(provider.ConsumeIntegralInRange<std::size_t>(0, kMaxSteps));
    for (Step& step : steps)
        step = {provider.ConsumeIntegral<uint8_t>(), provider.ConsumeIntegral<uint8_t>(), provider.ConsumeIntegral<uint8_t>(),
                provider.ConsumeIntegral<uint8_t>()};
    const std::vector<uint8_t> art = provider.ConsumeRemainingBytes<uint8_t>();

    const auto make_page = [&](int w, int h) {
        std::vector<uint8_t> pixels(static_cast<std::size_t>(w * h), 0);
        for (std::size_t i = 0; !art.empty() && i < pixels.size(); ++i) pixels[i] = art[i % art.size()] & 15;
        return pixels;
    };
    std::vector<uint8_t> pixels = make_page(width, height);
    std::vector<uint8_t> expected = pixels;
    keno::SpanFill(pixels, width, height, x, y, color, border);
    keno::ReferenceSpanFill(expected, width, height, x, y, color, border);
    if (pixels != expected) {
        std::size_t i = 0;
        while (pixels[i] == expected[i]) ++i;
        keno::fuzz::Broken("the fill differs from the reference at x " + std::to_string(i % width) + ", y " +
                           std::to_string(i / width));
    }

    // The cache's page is whole blocks; its fills are from the seed above and three more
    // points the steps give, against the border above and at times another, so that regions
    // are filled again.
    constexpr int kBlock = keno::FillCache::kBlock;
    const int cached_width = (width + kBlock - 1) / kBlock * kBlock, cached_height = (height + kBlock - 1) / kBlock * kBlock;
    keno::test::CachedPageCheck check(cached_width, cached_height, make_page(cached_width, cached_height), PrintFont());
    std::array<std::pair<int, int>, 4> seeds = {{{x, y}, {x, y}, {x, y}, {x, y}}};
    for (const Step& step : steps) {
        switch (step.what % 8) {
        case 0: seeds[step.c % 3 + 1] = {step.a % (cached_width + 2) - 1, step.b % (cached_height + 2) - 1}; break;
        case 1: case 2: case 3: {
            const auto [sx, sy] = seeds[step.a % 4];
            check.Fill(sx, sy, step.b & 15, step.c % 8 == 0 ? step.c >> 4 : border);
            break;
        }
        case 4: case 5: case 6:
            check.Print(step.a % (cached_width / kBlock), step.b % (cached_height / kBlock), step.c,
                        static_cast<uint8_t>(step.what >> 4));
            break;
        default: {
            const std::string differs = check.Compare();
            if (!differs.empty()) keno::fuzz::Broken(differs);
        }
        }
    }
    const std::string differs = check.Compare();
    if (!differs.empty()) keno::fuzz::Broken(differs);
    return 0;
}
