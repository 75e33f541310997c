#pragma once
// Checks of the game's fill against the reference fill: one that compares the two on every
// fill of a game, and a page painted both through the fill cache and plainly.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fill_cache.h"
#include "platform/font.h"
#include "platform/page.h"
#include "platform/platform.h"

namespace keno::test {

// Does every Paint again with the reference fill on a copy of the page before it and compares
// the pages after it; watches the platform whose setup names it.
class FillCheck : public PaintWatch {
public:
    FillCheck() = default;
    FillCheck(const FillCheck&) = delete;
    FillCheck& operator=(const FillCheck&) = delete;

    void Before(const Page& page, int x, int y, int color, int border) override;
    void After(const Page& page) override;

    int fills = 0;
    int differing = 0;
    std::string first_difference;  // the first differing fill's arguments and pixel, or ""

private:
    std::vector<uint8_t> expected_;
    std::string arguments_;
};

// One page painted twice: through a FillCache, and plainly, every fill with the reference fill
// and every print written at once. Whenever the cached page's waiting fills are painted, the
// two must be alike.
class CachedPageCheck {
public:
    // `pixels` of a page `width` x `height`, both multiples of FillCache::kBlock, printed on in
    // `font`, 8 rows high; the cache's stamps start after `first_stamp`.
    CachedPageCheck(int width, int height, const std::vector<uint8_t>& pixels, const Font& font, uint32_t first_stamp = 0);

    void Fill(int x, int y, uint8_t color, uint8_t border);
    // Prints `character` in `color` into the block at block column and row (column, row).
    void Print(int column, int row, unsigned char character, uint8_t color);
    // Paints the cached page's waiting fills: "" when it is like the plain one, or where it
    // differs first, after which operations.
    std::string Compare();

private:
    int width_, height_;
    std::vector<uint8_t> cached_, plain_;
    const Font& font_;
    FillCache cache_;
    std::string done_;  // the operations so far
};

}  // namespace keno::test
