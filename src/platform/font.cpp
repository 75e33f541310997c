#include "platform/font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace keno {

// The glyph tables, defined in font_8x8.cpp and font_8x16.cpp.
extern const GlyphArt kFont8x8[];
extern const int kFont8x8Count;
extern const GlyphArt kFont8x16[];
extern const int kFont8x16Count;

namespace {

[[noreturn]] void Malformed(int height, unsigned char code, const char* what, int row) {
    if (row >= 0) {
        std::fprintf(stderr, "font 8x%d: glyph 0x%02X: row %d: %s\n", height, code, row, what);
    } else {
        std::fprintf(stderr, "font 8x%d: glyph 0x%02X: %s\n", height, code, what);
    }
    std::abort();
}

}  // namespace

Font BuildFont(int height, const GlyphArt* glyphs, int count) {
    if (height != 8 && height != 16) {
        std::fprintf(stderr, "font: unsupported glyph height %d\n", height);
        std::abort();
    }
    Font font{};
    font.height = height;
    for (int i = 0; i < count; ++i) {
        const GlyphArt& glyph = glyphs[i];
        const unsigned char code = glyph.code;
        if (font.has_glyph[code]) Malformed(height, code, "duplicate glyph", -1);
        for (int y = 0; y < 16; ++y) {
            const char* row = glyph.rows[y];
            if (y >= height) {
                if (row != nullptr) Malformed(height, code, "more rows than the glyph height", y);
                continue;
            }
            if (row == nullptr) Malformed(height, code, "missing row", y);
            if (std::strlen(row) != 8) Malformed(height, code, "row is not 8 characters wide", y);
            uint8_t bits = 0;
            for (int x = 0; x < 8; ++x) {
                if (row[x] == '#') {
                    bits = static_cast<uint8_t>(bits | (0x80u >> x));
                } else if (row[x] != '.') {
                    Malformed(height, code, "pixel mark other than '#' or '.'", y);
                }
            }
            font.rows[code][y] = bits;
        }
        font.has_glyph[code] = true;
    }
    return font;
}

const Font& Font8x8() {
    static const Font font = BuildFont(8, kFont8x8, kFont8x8Count);
    return font;
}

const Font& Font8x16() {
    static const Font font = BuildFont(16, kFont8x16, kFont8x16Count);
    return font;
}

}  // namespace keno
