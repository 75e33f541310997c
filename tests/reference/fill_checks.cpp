/*
 * Checks a game's fills against a plain reference fill in two ways. FillCheck works in pairs of
 * calls: Before runs the reference on a copy of the untouched page, and After compares the painted
 * page with that copy. CachedPageCheck instead applies each operation to two buffers of its own,
 * one through the cache and one directly, and Compare brings them level before looking for a
 * difference. Both report the first differing pixel with what led to it.
 */
#include "reference/fill_checks.h"

#include <algorithm>

#include "platform/reference_fill.h"

namespace keno::test {

void FillCheck::Before(const Page& page, int x, int y, int color, int border) {
    expected_.assign(page.Pixels().begin(), page.Pixels().end());
    ReferenceSpanFill(expected_, kPageWidth, kPageHeight, x, y, static_cast<uint8_t>(color),
                      static_cast<uint8_t>(border));
    // Kept as text because After is given only the page.
    arguments_ = "Paint(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(color) + ", " +
                 std::to_string(border) + ")";
}

void FillCheck::After(const Page& page) {
    ++fills;
    if (std::ranges::equal(page.Pixels(), expected_)) return;
    ++differing;
    // Later differences are still counted, but the text stays with the first.
    if (!first_difference.empty()) return;
    // Needs no bound: the early return above leaves at least one unequal pixel.
    std::size_t i = 0;
    while (page.Pixels()[i] == expected_[i]) ++i;
    first_difference = arguments_ + " differs first at x " + std::to_string(i % kPageWidth) + ", y " +
                       std::to_string(i / kPageWidth);
}

CachedPageCheck::CachedPageCheck(int width, int height, const std::vector<uint8_t>& pixels, const Font& font,
                                 uint32_t first_stamp)
    : width_(width), height_(height), cached_(pixels), plain_(pixels), font_(font), cache_(width, height, first_stamp) {}

void CachedPageCheck::Fill(int x, int y, uint8_t color, uint8_t border) {
    cache_.Fill(cached_, x, y, color, border);
    ReferenceSpanFill(plain_, width_, height_, x, y, color, border);
    done_ += "fill " + std::to_string(x) + "," + std::to_string(y) + " colour " + std::to_string(color) + " border " +
             std::to_string(border) + "; ";
}

void CachedPageCheck::Print(int column, int row, unsigned char character, uint8_t color) {
    const int x = column * FillCache::kBlock, y = row * FillCache::kBlock;
    const char text = static_cast<char>(character);
    // The plain page takes the glyph at once, highest bit leftmost: a row byte of 0xA0 colours
    // pixels 0 and 2 and sets the other six to 0.
    cache_.Print(cached_, x, y, std::string_view(&text, 1), font_, color);
    for (int i = 0; i < FillCache::kBlock; ++i)
        for (int b = 0; b < 8; ++b)
            plain_[(y + i) * width_ + x + b] = font_.rows[character][i] & (0x80 >> b) ? color : 0;
    done_ += "print " + std::to_string(character) + " in " + std::to_string(color) + " at " + std::to_string(column) +
             "," + std::to_string(row) + "; ";
}

std::string CachedPageCheck::Compare() {
    cache_.PaintWaiting(cached_);
    // Logged like a fill or print, since painting here changes the cache's state for later
    // operations.
    done_ += "paint the waiting fills; ";
    if (cached_ == plain_) return "";
    std::size_t i = 0;
    while (cached_[i] == plain_[i]) ++i;
    return "on a " + std::to_string(width_) + " x " + std::to_string(height_) + " page the cached fills differ at x " +
           std::to_string(i % width_) + ", y " + std::to_string(i / width_) + " (" + std::to_string(cached_[i]) +
           " for " + std::to_string(plain_[i]) + ") after: " + done_;
}

}  // namespace keno::test
