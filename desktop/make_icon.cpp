// Build tool: turns the icon's text art into an indexed PNG, scaled up pixel for pixel.
//   make_icon ART SCALE OUT.png
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/host/icon_art.h"
#include "platform/host/png.h"

int main(int argc, char** argv) {
    try {
        if (argc != 4) throw std::runtime_error("usage: make_icon ART SCALE OUT.png");
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const keno::IconArt icon = keno::ScaleIconArt(keno::ReadIconArt(in), std::stoi(argv[2]));
        keno::WriteIndexedPng(icon.pixels, icon.width, icon.height, argv[3], "icon");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_icon: " << e.what() << "\n";
        return 1;
    }
}
