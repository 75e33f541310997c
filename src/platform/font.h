#pragma once
// The two bitmap fonts of the page: 8 x 8 cells for the 80 x 60 grid and 8 x 16 cells for the
// 80 x 30 grid. Both are our own glyphs, kept in the source as text art ('#' lit, '.' unlit),
// one glyph per code page 437 character. Characters without a glyph print as a blank cell.
#include <array>
#include <cstdint>

namespace keno {

// One glyph row per entry; bit 7 is the leftmost pixel.
struct Font {
    int height;                                  // 8 or 16
    std::array<std::array<uint8_t, 16>, 256> rows;  // rows[code][y], y < height
    std::array<bool, 256> has_glyph;
};

// A glyph as the font sources write it: the code page 437 byte and `height` rows of 8
// characters each.
struct GlyphArt {
    unsigned char code;
    const char* rows[16];
};

const Font& Font8x8();
const Font& Font8x16();

// Builds a font from text-art glyphs; a malformed glyph (wrong width, unknown pixel mark,
// missing row) is a programming error and aborts at start-up.
Font BuildFont(int height, const GlyphArt* glyphs, int count);

}  // namespace keno
