#pragma once
// The window's backend is a module of its own, loaded only when a window opens: a headless run,
// --odds, --help and --version never load SDL and the many libraries it brings (X11, Wayland,
// the sound servers, D-Bus). The module uses the core of the executable that loads it.
#include <memory>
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
// The module's handshake, called before anything else of it: the tag of the interface it was
// built with (window_tag.h), which must be the loader's.
using WindowModuleTag = const char*();

inline constexpr const char* kWindowModuleFile = "keno-window.so";
inline constexpr const char* kMakeWindowBackendName = "keno_make_window_backend";
inline constexpr const char* kWindowModuleTagName = "keno_window_module_tag";

// Loads the module from beside the executable (a build tree) or from where it is installed,
// and opens the window; throws NoDisplay saying why when it cannot. A module that is no
// regular file (a FIFO, a directory), is cut short, of another build, or whose entries are not
// functions of the right kind is not run: "MODULE is damaged or from another build". One that
// cannot be read says why ("MODULE cannot be read: Permission denied"), as does a loop of links.
std::unique_ptr<Backend> OpenWindowBackend(const WindowOptions& options);

}  // namespace keno

// The module's entries, named kMakeWindowBackendName and kWindowModuleTagName.
extern "C" keno::MakeWindowBackend keno_make_window_backend;
extern "C" keno::WindowModuleTag keno_window_module_tag;
