#pragma once
// The window's backend is a module of its own, loaded only when a window opens: a headless run,
// --odds, --help and --version never load SDL and the many libraries it brings (X11, Wayland,
// the sound servers, D-Bus). The module uses the core of the executable that loads it.
#include <stdexcept>

#include "platform/platform.h"
#include "platform/window_options.h"

namespace keno {

// There is no display to open a window on (SDL has none, or only drivers that show nothing),
// or the window's module or its libraries cannot be loaded.
struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the module runs: `play` (the whole game, returning its exit status) in a window.
using PlayInWindow = int(const PlatformSetup& setup, const WindowOptions& options, int (*play)());

inline constexpr const char* kWindowModuleFile = "keno-window.so";
inline constexpr const char* kPlayInWindowName = "keno_play_in_window";

// Loads the module from beside the executable (a build tree) or from where it is installed;
// throws NoDisplay saying why when it cannot.
PlayInWindow* LoadWindowModule();

}  // namespace keno

// The module's one entry, named kPlayInWindowName.
extern "C" keno::PlayInWindow keno_play_in_window;
