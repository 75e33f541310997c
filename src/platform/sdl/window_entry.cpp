// The window module's entry: the game in an SDL window.
#include "platform/sdl/sdl_backend.h"
#include "platform/session.h"
#include "platform/window_module.h"

extern "C" int keno_play_in_window(const keno::PlatformSetup& setup, const keno::WindowOptions& options,
                                   int (*play)()) {
    keno::Session<keno::SdlBackend> session(setup, options);
    return play();
}
