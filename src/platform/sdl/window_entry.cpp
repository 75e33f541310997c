// The window module's entries: its handshake tag, and the SDL backend, its window open.
#include "platform/host/window_module.h"
#include "platform/host/window_tag.h"
#include "platform/sdl/sdl_backend.h"

extern "C" const char* keno_window_module_tag() { return KENO_WINDOW_TAG; }

extern "C" keno::Backend* keno_make_window_backend(const keno::WindowOptions& options) {
    return new keno::SdlBackend(options);
}
