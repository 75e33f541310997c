// Build tool: turns the icon's text art into an indexed PNG, scaled up pixel for pixel.
//   make_icon ART SCALE OUT.png
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/png.h"

namespace {

// The art's rows of hex colour digits; lines starting with '#' are comments.
std::vector<std::string> ReadArt(const char* file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(std::string("cannot read ") + file);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (!rows.empty() && line.size() != rows[0].size()) throw std::runtime_error("the art's rows differ in length");
        if (line.find_first_not_of("0123456789ABCDEF") != std::string::npos)
            throw std::runtime_error("the art holds a character that is no colour: " + line);
        rows.push_back(line);
    }
    if (rows.empty()) throw std::runtime_error("the art is empty");
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc != 4) throw std::runtime_error("usage: make_icon ART SCALE OUT.png");
        const std::vector<std::string> art = ReadArt(argv[1]);
        const int scale = std::stoi(argv[2]);
        const int width = static_cast<int>(art[0].size()) * scale, height = static_cast<int>(art.size()) * scale;
        std::vector<uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const char c = art[y / scale][x / scale];
                pixels.push_back(static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10));
            }
        keno::WriteIndexedPng(pixels, width, height, argv[3], "icon");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_icon: " << e.what() << "\n";
        return 1;
    }
}
