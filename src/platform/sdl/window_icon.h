#pragma once
// The window's icon: the art of desktop/icon.txt (the one the install ships as PNGs), built
// into the game.
#include <SDL_video.h>

namespace keno {

extern const char kIconArtText[];  // desktop/icon.txt as the build read it

// The icon is given at this many times the art's size; a window manager scales it further.
inline constexpr int kWindowIconScale = 4;

// Gives the window its icon; a window without one (SDL could not make it) is no error.
void SetWindowIcon(SDL_Window* window);

}  // namespace keno
