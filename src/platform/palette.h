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

// 0xAARRGGBB: SDL's ARGB8888.
inline constexpr std::array<uint32_t, 16> kArgb = [] {
    std::array<uint32_t, 16> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const Rgb c = kVgaPalette[i];
        packed[i] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    return packed;
}();

// 0xAABBGGRR: the bytes R, G, B, A in memory on a little-endian machine, as a canvas's
// ImageData holds them.
inline constexpr std::array<uint32_t, 16> kAbgr = [] {
    std::array<uint32_t, 16> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const Rgb c = kVgaPalette[i];
        packed[i] = 0xFF000000u | uint32_t{c.b} << 16 | uint32_t{c.g} << 8 | c.r;
    }
    return packed;
}();

}  // namespace keno
