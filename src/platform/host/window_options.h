#pragma once
// What the command line sets for a game in a window, whichever backend shows it.
#include <filesystem>

namespace keno {

struct WindowOptions {
    int scale = 0;  // the window's first size as a multiple of the page; 0: 2 where it fits, else 1
    bool fullscreen = false;
    bool integer_scale = false;  // whole-number scales only, black around the page
    int volume = 100;                            // 0 to 100
    std::filesystem::path screenshot_dir = ".";  // where F12 writes its PNG (beside the picks file)
};

}  // namespace keno
