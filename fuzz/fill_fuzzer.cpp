// The game's fill against the reference fill on a page made from the input: the two must
// colour exactly the same pixels. The seed may lie off the page and the fill colour may be the
// border's.
// Input: the pixels (a colour index in each byte's low four bits, repeated to fill the page),
// then (taken from the end) a byte each for the width, the height, the seed's x and y, the
// fill colour and the border colour.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_platform.h"
#include "platform/fill.h"
#include "reference/reference_fill.h"

namespace {

// Wider than one word of pixels many times over, and a few rows more than a board's cell.
constexpr int kMaxWidth = 96;
constexpr int kMaxHeight = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const int width = provider.ConsumeIntegralInRange<int>(1, kMaxWidth);
    const int height = provider.ConsumeIntegralInRange<int>(1, kMaxHeight);
    const int x = provider.ConsumeIntegralInRange<int>(-2, width + 1);
    const int y = provider.ConsumeIntegralInRange<int>(-2, height + 1);
    const uint8_t color = provider.ConsumeIntegral<uint8_t>() & 15;
    const uint8_t border = provider.ConsumeIntegral<uint8_t>() & 15;
    const std::vector<uint8_t> art = provider.ConsumeRemainingBytes<uint8_t>();

    std::vector<uint8_t> pixels(static_cast<std::size_t>(width * height), 0);
    for (std::size_t i = 0; !art.empty() && i < pixels.size(); ++i) pixels[i] = art[i % art.size()] & 15;
    std::vector<uint8_t> expected = pixels;
    keno::SpanFill(pixels, width, height, x, y, color, border);
    keno::test::ReferenceSpanFill(expected, width, height, x, y, color, border);
    if (pixels != expected) {
        std::size_t i = 0;
        while (pixels[i] == expected[i]) ++i;
        keno::fuzz::Broken("the fill differs from the reference at x " + std::to_string(i % width) + ", y " +
                           std::to_string(i / width));
    }
    return 0;
}
