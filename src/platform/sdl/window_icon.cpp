/*
 * Turns the built-in text art into an 8-bit surface whose pixels index the VGA palette, and hands
 * it to SDL as the window's icon.
 */
#include "platform/sdl/window_icon.h"

#include <SDL_surface.h>

#include <array>
#include <cstring>
#include <sstream>

#include "platform/host/icon_art.h"
#include "platform/palette.h"

namespace keno {

void SetWindowIcon(SDL_Window* window) {
    std::istringstream text(kIconArtText);
    const IconArt icon = ScaleIconArt(ReadIconArt(text), kWindowIconScale);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 8, SDL_PIXELFORMAT_INDEX8);
    if (!surface) return;
    std::array<SDL_Color, kVgaPalette.size()> colors{};
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = {kVgaPalette[i].r, kVgaPalette[i].g, kVgaPalette[i].b, 255};
    SDL_SetPaletteColors(surface->format->palette, colors.data(), 0, static_cast<int>(colors.size()));
    // Copied row by row because SDL may pad rows: the pitch can exceed the icon's width.
    for (int y = 0; y < icon.height; ++y)
        std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, &icon.pixels[y * icon.width],
                    icon.width);
    SDL_SetWindowIcon(window, surface);
    // SDL keeps its own copy of the icon, so the surface can go.
    SDL_FreeSurface(surface);
}

}  // namespace keno
