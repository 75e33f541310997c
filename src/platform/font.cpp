#include "platform/font.h"

#include <cstdio>
#include <cstdlib>

namespace keno {

// The fonts, built from their glyph tables in font_8x8.cpp and font_8x16.cpp.
extern const Font kFont8x8;
extern const Font kFont8x16;

void FontMalformed(int height, int code, const char* what, int row) {
    if (code < 0) {
        std::fprintf(stderr, "font 8x%d: %s\n", height, what);
    } else if (row >= 0) {
        std::fprintf(stderr, "font 8x%d: glyph 0x%02X: row %d: %s\n", height, code, row, what);
    } else {
        std::fprintf(stderr, "font 8x%d: glyph 0x%02X: %s\n", height, code, what);
    }
    std::abort();
}

const Font& Font8x8() { return kFont8x8; }

const Font& Font8x16() { return kFont8x16; }

}  // namespace keno
