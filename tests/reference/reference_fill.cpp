/*
 * Fills a bordered region run by run and uses the result as the yardstick for two comparisons.
 * FillCheck fills a copy of the page in Before and holds it against the painted page in After, so
 * the two calls must come in pairs around one paint. CachedPageCheck sends each fill and print to
 * a cached and a plain page, and compares them only after settling the cache.
 */
#include "reference/reference_fill.h"

#include <algorithm>

namespace keno::test {

void ReferenceSpanFill(std::span<uint8_t> pixels, int width, int height, int x, int y, uint8_t color,
                       uint8_t border) {
    if (x < 0 || x >= width || y < 0 || y >= height) return;
    if (pixels[y * width + x] == border) return;

    struct Seed {
        int x, y;
    };
    std::vector<Seed> seeds{{x, y}};
    bool first = true;
    while (!seeds.empty()) {
        const Seed s = seeds.back();
        seeds.pop_back();
        uint8_t* row = &pixels[s.y * width];
        // Seeds are pushed on pixels that are not border, but when color equals border a run
        // filled since then may have turned this pixel into border.
        if (row[s.x] == border) continue;
        int left = s.x, right = s.x;
        while (left > 0 && row[left - 1] != border) --left;
        while (right < width - 1 && row[right + 1] != border) ++right;
        bool changed = false;
        for (int i = left; i <= right; ++i) {
            changed |= row[i] != color;
            row[i] = color;
        }
        // A run already wholly in color ends here, which is what lets the loop finish. The first
        // run is exempt, so a fill started on its own colour still reaches the rows beside it.
        if (!changed && !first) continue;
        first = false;
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= height) continue;
            const uint8_t* next = &pixels[ny * width];
            // One seed per run is enough, since the run is widened when popped. With left 2, right
            // 8 and border only at 5 in the next row, the seeds are 2 and 6.
            for (int i = left; i <= right; ++i)
                if (next[i] != border && (i == left || next[i - 1] == border)) seeds.push_back({i, ny});
        }
    }
}

FillCheck::FillCheck() { WatchPaints(this); }
FillCheck::~FillCheck() { WatchPaints(nullptr); }

void FillCheck::Before(const Page& page, int x, int y, int color, int border) {
    expected_.assign(page.Pixels().begin(), page.Pixels().end());
    ReferenceSpanFill(expected_, kPageWidth, kPageHeight, x, y, static_cast<uint8_t>(color),
                      static_cast<uint8_t>(border));
    arguments_ = "Paint(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(color) + ", " +
                 std::to_string(border) + ")";
}

void FillCheck::After(const Page& page) {
    ++fills;
    if (std::ranges::equal(page.Pixels(), expected_)) return;
    ++differing;
    if (!first_difference.empty()) return;
    // Needs no bound: the pages are known to differ here, and expected_ was copied from the page.
    std::size_t i = 0;
    while (page.Pixels()[i] == expected_[i]) ++i;
    first_difference = arguments_ + " differs first at x " + std::to_string(i % kPageWidth) + ", y " +
                       std::to_string(i / kPageWidth);
}

CachedPageCheck::CachedPageCheck(int width, int height, const std::vector<uint8_t>& pixels, uint32_t first_stamp)
    : width_(width), height_(height), cached_(pixels), plain_(pixels), cache_(width, height, first_stamp) {}

void CachedPageCheck::Fill(int x, int y, uint8_t color, uint8_t border) {
    cache_.Fill(cached_, x, y, color, border);
    ReferenceSpanFill(plain_, width_, height_, x, y, color, border);
    done_ += "fill " + std::to_string(x) + "," + std::to_string(y) + " colour " + std::to_string(color) + " border " +
             std::to_string(border) + "; ";
}

void CachedPageCheck::Print(int column, int row, uint32_t glyph, const std::array<uint64_t, FillCache::kBlock>& rows) {
    const int x = column * FillCache::kBlock, y = row * FillCache::kBlock;
    cache_.Overwrite(cached_, x, y, glyph, [&](int i) { return rows[i]; });
    // The lowest byte is the leftmost pixel: a row of 0x0201 paints 1, then 2, then six zeros.
    for (int i = 0; i < FillCache::kBlock; ++i)
        for (int b = 0; b < 8; ++b) plain_[(y + i) * width_ + x + b] = static_cast<uint8_t>(rows[i] >> (8 * b));
    done_ += "print " + std::to_string(glyph) + " at " + std::to_string(column) + "," + std::to_string(row) + "; ";
}

std::string CachedPageCheck::Compare() {
    cache_.Settle(cached_);
    done_ += "settle; ";
    if (cached_ == plain_) return "";
    std::size_t i = 0;
    while (cached_[i] == plain_[i]) ++i;
    return "on a " + std::to_string(width_) + " x " + std::to_string(height_) + " page the cached fills differ at x " +
           std::to_string(i % width_) + ", y " + std::to_string(i / width_) + " (" + std::to_string(cached_[i]) +
           " for " + std::to_string(plain_[i]) + ") after: " + done_;
}

}  // namespace keno::test
