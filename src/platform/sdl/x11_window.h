#pragma once
// What only the X server knows of an SDL window. Without a window manager SDL takes a
// full-screen window to have the screen's size while the server keeps it at its old size;
// the window's real size and place come from the server itself.
#include <SDL_video.h>

namespace keno {

// The window's size as the X server has it; false where SDL does not run on X.
bool ServerWindowSize(SDL_Window* window, int& width, int& height);

// Moves and sizes the window on the X server (as a window manager would); false where SDL
// does not run on X. SDL learns of it from the server's events.
bool PlaceOnServer(SDL_Window* window, const SDL_Rect& place);

}  // namespace keno
