#pragma once
// The standard 16-colour VGA palette; the game never changes it. Pixel backends take it
// packed into 32-bit pixels, opaque.
#include <array>
#include <cstdint>

namespace keno {

struct Rgb {
    uint8_t r, g, b;
};

inline constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Each colour packed opaque into 32 bits, its red, green and blue at the given shifts.
constexpr std::array<uint32_t, 16> PackedPalette(int red_shift, int green_shift, int blue_shift) {
    std::array<uint32_t, 16> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const Rgb c = kVgaPalette[i];
        packed[i] = 0xFF000000u | uint32_t{c.r} << red_shift | uint32_t{c.g} << green_shift | uint32_t{c.b} << blue_shift;
    }
    return packed;
}

// 0xAARRGGBB: SDL's ARGB8888.
inline constexpr std::array<uint32_t, 16> kArgb = PackedPalette(16, 8, 0);
// 0xAABBGGRR: the bytes R, G, B, A in memory on a little-endian machine, as a canvas's
// ImageData holds them.
inline constexpr std::array<uint32_t, 16> kAbgr = PackedPalette(0, 8, 16);

}  // namespace keno
