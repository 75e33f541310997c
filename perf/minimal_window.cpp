// The floor of the window's start-up: the least an SDL program does to show a 1280 x 960 page
// (the game's window at --scale 2): start SDL's video, open a window of that size, fill one
// frame of the page's size in a streaming texture, present it, and wait to be ended.
// perf/measure.py startup times it with the same hooks as the game.
#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**) {
    constexpr int kWidth = 640, kHeight = 480, kScale = 2;
    // The game's renderer, the software one, which also starts fastest: no OpenGL context.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kScale * kWidth, kScale * kHeight, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                    : nullptr;
    if (!texture) return 1;
    const std::vector<uint32_t> pixels(kWidth * kHeight, 0xFF0000AAu);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * sizeof(uint32_t));
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
    }
    SDL_Quit();
    return 0;
}
