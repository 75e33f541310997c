#pragma once
// The two bitmap fonts of the page: 8 x 8 cells for the 80 x 60 grid and 8 x 16 cells for the
// 80 x 30 grid. Both are our own glyphs, kept in the source as text art ('#' lit, '.' unlit),
// one glyph per code page 437 character. Characters without a glyph print as a blank cell.
#include <array>
#include <cstdint>
#include <string_view>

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

// Reports a malformed font on stderr and aborts: `code` is the glyph's (-1 for the whole
// font), `row` the glyph row's (-1 for the whole glyph).
[[noreturn]] void FontMalformed(int height, int code, const char* what, int row);

// Builds a font from text-art glyphs; a malformed glyph (wrong width, unknown pixel mark,
// missing row) is a programming error. The game's fonts are built while compiling, where it
// stops the build; built at run time it aborts.
constexpr Font BuildFont(int height, const GlyphArt* glyphs, int count) {
    if (height != 8 && height != 16) FontMalformed(height, -1, "unsupported glyph height", -1);
    Font font{};
    font.height = height;
    for (int i = 0; i < count; ++i) {
        const GlyphArt& glyph = glyphs[i];
        const unsigned char code = glyph.code;
        if (font.has_glyph[code]) FontMalformed(height, code, "duplicate glyph", -1);
        for (int y = 0; y < 16; ++y) {
            const char* row = glyph.rows[y];
            if (y >= height) {
                if (row != nullptr) FontMalformed(height, code, "more rows than the glyph height", y);
                continue;
            }
            if (row == nullptr) FontMalformed(height, code, "missing row", y);
            if (std::string_view(row).size() != 8) FontMalformed(height, code, "row is not 8 characters wide", y);
            uint8_t bits = 0;
            for (int x = 0; x < 8; ++x) {
                if (row[x] == '#') {
                    bits = static_cast<uint8_t>(bits | (0x80u >> x));
                } else if (row[x] != '.') {
                    FontMalformed(height, code, "pixel mark other than '#' or '.'", y);
                }
            }
            font.rows[code][y] = bits;
        }
        font.has_glyph[code] = true;
    }
    return font;
}

}  // namespace keno
