#pragma once
// The icon's text art (desktop/icon.txt): rows of hex digits, one colour index of the game's
// palette a pixel; lines starting with '#' are comments. The build draws the installed icons
// from it, and the window shows it.
#include <cstdint>
#include <istream>
#include <vector>

namespace keno {

struct IconArt {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // colour indices, rows top to bottom
};

// Throws std::runtime_error when the art is empty, its rows differ in length or it holds a
// character that is no colour.
IconArt ReadIconArt(std::istream& in);

// The art `scale` times its size, pixel for pixel.
IconArt ScaleIconArt(const IconArt& art, int scale);

}  // namespace keno
