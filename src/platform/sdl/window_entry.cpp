// The window module's entry: the SDL backend, its window open.
#include "platform/sdl/sdl_backend.h"
#include "platform/host/window_module.h"

extern "C" keno::Backend* keno_make_window_backend(const keno::WindowOptions& options) {
    return new keno::SdlBackend(options);
}
