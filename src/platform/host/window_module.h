#pragma once
// The window's backend is a module of its own, loaded only when a window opens: a headless run,
// --odds, --help and --version never load SDL and the many libraries it brings (X11, Wayland,
// the sound servers, D-Bus). The module uses the core of the executable that loads it.
#include <stdexcept>

#include "platform/backend.h"
#include "platform/host/window_options.h"

namespace keno {

// There is no display to open a window on (SDL has none, or only drivers that show nothing),
// or the window's module or its libraries cannot be loaded.
struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the module makes: the window's backend, its window open, for the caller to delete;
// throws NoDisplay when there is no display.
using MakeWindowBackend = Backend*(const WindowOptions& options);

inline constexpr const char* kWindowModuleFile = "keno-window.so";
inline constexpr const char* kMakeWindowBackendName = "keno_make_window_backend";

// Loads the module from beside the executable (a build tree) or from where it is installed;
// throws NoDisplay saying why when it cannot.
MakeWindowBackend* LoadWindowModule();

}  // namespace keno

// The module's one entry, named kMakeWindowBackendName.
extern "C" keno::MakeWindowBackend keno_make_window_backend;
