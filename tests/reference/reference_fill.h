#pragma once
// The plain span fill that the game's fill is checked against, a check that compares the two
// on every fill of a page, and a page painted both through the fill cache and plainly.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/fill_cache.h"
#include "platform/page.h"

namespace keno::test {

// The fill of fill.h done the simplest way: every run found from a neighbour is scanned and
// coloured again, and spreads when it changed a pixel (the seed's own run always spreads).
void ReferenceSpanFill(std::span<uint8_t> pixels, int width, int height, int x, int y, uint8_t color,
                       uint8_t border);

// Does every Paint again with the reference fill on a copy of the page before it and compares
// the pages after it; watches while it lives.
class FillCheck : public PaintWatch {
public:
    FillCheck();
    ~FillCheck() override;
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
// and every print written at once. Whenever the cached page is settled, the two must be alike.
class CachedPageCheck {
public:
    // `pixels` of a page `width` x `height`, both multiples of FillCache::kBlock; the cache's
    // stamps start after `first_stamp`.
    CachedPageCheck(int width, int height, const std::vector<uint8_t>& pixels, uint32_t first_stamp = 0);

    void Fill(int x, int y, uint8_t color, uint8_t border);
    // Prints into the block at block column and row (column, row) the rows that `glyph` names;
    // a glyph is always the same rows.
    void Print(int column, int row, uint32_t glyph, const std::array<uint64_t, FillCache::kBlock>& rows);
    // Settles the cached page: "" when it is like the plain one, or where it differs first,
    // after which operations.
    std::string Compare();

private:
    int width_, height_;
    std::vector<uint8_t> cached_, plain_;
    FillCache cache_;
    std::string done_;  // the operations so far
};

}  // namespace keno::test
