// Build tool: draws the game's icons from the icon's text art, each pixel of the art a square
// of pixels in the game's palette, the PNG files as small as zlib makes them.
//   make_icon png ART SIZE OUT.png        the art filling a SIZE x SIZE square, SIZE a whole
//                                         multiple of its side (the installed icons, and the
//                                         web app's that fill their square)
//   make_icon maskable ART SIZE OUT.png   a SIZE x SIZE web app icon that may be masked to any
//                                         shape: the art in the middle of black, as large as
//                                         fits whole in the circle of 80 % of SIZE that such
//                                         an icon keeps
//   make_icon svg ART OUT.svg             the art as an SVG of one square per pixel, crisp at
//                                         any size (the web page's icon)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/icon_art.h"
#include "platform/host/output_file.h"
#include "platform/host/png.h"
#include "platform/palette.h"

namespace {

constexpr std::string_view kUsage =
    "usage: make_icon png ART SIZE OUT.png | make_icon maskable ART SIZE OUT.png | make_icon svg ART OUT.svg";

keno::IconArt ReadArt(const char* file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(std::string("cannot read ") + file);
    return keno::ReadIconArt(in);
}

keno::IconArt Filling(const keno::IconArt& art, int size) {
    if (art.width != art.height || size % art.width != 0)
        throw std::runtime_error("the art must be square, its side dividing " + std::to_string(size));
    return keno::ScaleIconArt(art, size / art.width);
}

// At the largest scale whose diagonal d is at most 80 % of `size`: 25 d² <= 16 size².
keno::IconArt Maskable(const keno::IconArt& art, int size) {
    const int diagonal_squared = art.width * art.width + art.height * art.height;
    if (25 * diagonal_squared > 16 * size * size)
        throw std::runtime_error("the art does not fit a maskable icon of " + std::to_string(size));
    int scale = 1;
    while (25 * (scale + 1) * (scale + 1) * diagonal_squared <= 16 * size * size) ++scale;
    const keno::IconArt scaled = keno::ScaleIconArt(art, scale);
    keno::IconArt icon{size, size, std::vector<uint8_t>(static_cast<std::size_t>(size) * size, 0)};
    const int left = (size - scaled.width) / 2, top = (size - scaled.height) / 2;
    for (int y = 0; y < scaled.height; ++y)
        for (int x = 0; x < scaled.width; ++x)
            icon.pixels[static_cast<std::size_t>(top + y) * size + left + x] =
                scaled.pixels[static_cast<std::size_t>(y) * scaled.width + x];
    return icon;
}

void WriteSvg(const keno::IconArt& art, const char* file) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(art.width) + " " +
                      std::to_string(art.height) + "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            const keno::Rgb c = keno::kVgaPalette[art.pixels[static_cast<std::size_t>(y) * art.width + x]];
            char fill[8];
            std::snprintf(fill, sizeof fill, "%02X%02X%02X", c.r, c.g, c.b);
            svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                   "\" width=\"1\" height=\"1\" fill=\"#" + fill + "\"/>\n";
        }
    }
    svg += "</svg>\n";
    keno::OutputFile out(file, "icon");
    out.Write(svg);
    out.Close();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string kind = argc > 1 ? argv[1] : "";
        if (kind == "svg" && argc == 4) {
            WriteSvg(ReadArt(argv[2]), argv[3]);
            return 0;
        }
        if ((kind != "png" && kind != "maskable") || argc != 5) throw std::runtime_error(std::string(kUsage));
        const keno::IconArt art = ReadArt(argv[2]);
        const int size = std::stoi(argv[3]);
        const keno::IconArt icon = kind == "png" ? Filling(art, size) : Maskable(art, size);
        keno::WriteIndexedPng(icon.pixels, icon.width, icon.height, argv[4], "icon", keno::PngCompression::kBest);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_icon: " << e.what() << "\n";
        return 1;
    }
}
