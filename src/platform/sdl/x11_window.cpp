/*
 * Reaches through SDL to the Xlib window beneath, to read or set its geometry directly.
 */
#include "platform/sdl/x11_window.h"

#include <SDL_syswm.h>

namespace keno {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL fails the query unless the caller first fills in the struct's version.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool ServerWindowSize(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    XWindowAttributes attributes;
    // On failure width and height keep the caller's values.
    if (!X11Of(window, info) || !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool PlaceOnServer(SDL_Window* window, const SDL_Rect& place) {
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return false;
    XMoveResizeWindow(info.info.x11.display, info.info.x11.window, place.x, place.y, static_cast<unsigned>(place.w),
                      static_cast<unsigned>(place.h));
    // Xlib only queues the request; this sends it and waits until the server has handled it. False
    // leaves the resulting events queued for SDL.
    XSync(info.info.x11.display, False);
    return true;
}
#else
bool ServerWindowSize(SDL_Window*, int&, int&) { return false; }
bool PlaceOnServer(SDL_Window*, const SDL_Rect&) { return false; }
#endif

}  // namespace keno
