/*
 * Reads rows of hex digits into one flat array of colour indices, and enlarges such a picture by
 * repeating its pixels.
 */
#include "platform/host/icon_art.h"

#include <stdexcept>
#include <string>

namespace keno {

IconArt ReadIconArt(std::istream& in) {
    IconArt art;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The first row sets the width; later rows must match it, or y * width + x would miss its
        // pixel.
        if (art.height > 0 && static_cast<int>(line.size()) != art.width)
            throw std::runtime_error("the art's rows differ in length");
        if (line.find_first_not_of("0123456789ABCDEF") != std::string::npos)
            throw std::runtime_error("the art holds a character that is no colour: " + line);
        art.width = static_cast<int>(line.size());
        ++art.height;
        // Only 0-9 and capital A-F get this far, so 'F' gives 70 - 65 + 10 = 15.
        for (const char c : line) art.pixels.push_back(static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10));
    }
    if (art.height == 0) throw std::runtime_error("the art is empty");
    return art;
}

IconArt ScaleIconArt(const IconArt& art, int scale) {
    if (scale < 1) throw std::runtime_error("the icon's scale must be 1 or more");
    IconArt scaled{art.width * scale, art.height * scale, {}};
    scaled.pixels.reserve(static_cast<std::size_t>(scaled.width) * scaled.height);
    // Whole-number division repeats pixels: at scale 3, x = 0 to 2 read column 0 and x = 3 reads
    // column 1.
    for (int y = 0; y < scaled.height; ++y)
        for (int x = 0; x < scaled.width; ++x) scaled.pixels.push_back(art.pixels[(y / scale) * art.width + x / scale]);
    return scaled;
}

}  // namespace keno
