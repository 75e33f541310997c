#pragma once
// The page as the player sees it: its colours packed into screen pixels, with the mouse
// pointer drawn over it. Every pixel backend shows the same frame.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/backend.h"

namespace keno {

// The mouse pointer, hot spot at the top left: 'X' black outline, 'o' white; the page shows
// through the blanks.
inline constexpr std::array<std::string_view, 17> kPointer = {
    "X          ",
    "XX         ",
    "XoX        ",
    "XooX       ",
    "XoooX      ",
    "XooooX     ",
    "XoooooX    ",
    "XooooooX   ",
    "XoooooooX  ",
    "XooooooooX ",
    "XoooooXXXXX",
    "XooXooX    ",
    "XoX XooX   ",
    "XX  XooX   ",
    "X    XooX  ",
    "     XooX  ",
    "      XX   ",
};

// What a frame shows: the page at one generation, and the pointer. A pixel backend keeps what
// it last presented and presents again when the core's differs.
struct FrameShown {
    uint64_t generation = 0;
    PointerView pointer;
    bool operator==(const FrameShown&) const = default;
};
FrameShown NowShowing(const CoreView& core);

// Writes the 640 x 480 frame into `out` (row by row) in the packing of `palette` (kArgb or
// kAbgr): the page's pixels, then the pointer where it is visible, cut at the page's edge.
void ComposeFrame(const Page& page, PointerView pointer, const std::array<uint32_t, 16>& palette,
                  std::span<uint32_t> out);

}  // namespace keno
