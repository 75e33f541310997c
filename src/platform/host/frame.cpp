/*
 * Maps the page's colour indices through a palette, then overwrites the pointer's pixels on top,
 * so the page must be written first.
 */
#include "platform/host/frame.h"

#include <algorithm>

#include "platform/page.h"

namespace keno {

FrameShown NowShowing(const CoreView& core) { return {core.CurrentPage().Generation(), core.Pointer()}; }

void ComposeFrame(const Page& page, PointerView pointer, const std::array<uint32_t, 16>& palette,
                  std::span<uint32_t> out) {
    const std::span<const uint8_t> pixels = page.Pixels();
    // The mask keeps the index within the 16 colours; `out` needs room for every page pixel.
    std::transform(pixels.begin(), pixels.end(), out.begin(), [&](uint8_t c) { return palette[c & 15]; });
    if (!pointer.visible) return;
    for (int row = 0; row < static_cast<int>(kPointer.size()) && pointer.y + row < kPageHeight; ++row) {
        // At x 638 only columns 0 and 1 are drawn; further ones would land in the next row.
        for (int column = 0; column < static_cast<int>(kPointer[row].size()) && pointer.x + column < kPageWidth;
             ++column) {
            const char mark = kPointer[row][column];
            if (mark != ' ')
                out[(pointer.y + row) * kPageWidth + pointer.x + column] = mark == 'X' ? palette[0] : palette[15];
        }
    }
}

}  // namespace keno
