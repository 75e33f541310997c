// Preloaded into the game to time it from outside: the moment SDL is started, of every frame
// presented and of every mouse button press the game receives, on the monotonic clock, one
// line each in the file named by KENO_PERF_LOG ("<nanoseconds> init", "... present",
// "... click"). A frame whose last texture upload was all one colour (a black page, a filled
// floor) is noted "present-blank" instead, so that the first frame with text on it is known.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

FILE* Log() {
    static FILE* const log = [] {
        const char* path = std::getenv("KENO_PERF_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    return log;
}

void Note(const char* what) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (FILE* log = Log()) {
        std::fprintf(log, "%lld %s\n", now.tv_sec * 1'000'000'000LL + now.tv_nsec, what);
        std::fflush(log);
    }
}

// The game loads SDL with its window module, out of the preloaded hooks' sight: the real
// function is taken from the SDL already loaded by then.
template <typename Function>
Function Real(const char* name) {
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return reinterpret_cast<Function>(dlsym(sdl ? sdl : RTLD_NEXT, name));
}

int Saw(int got, const SDL_Event* event) {
    if (got && event && event->type == SDL_MOUSEBUTTONDOWN) Note("click");
    return got;
}

}  // namespace

extern "C" int SDL_Init(Uint32 flags) {
    static const auto real = Real<int (*)(Uint32)>("SDL_Init");
    Note("init");
    return real(flags);
}

static bool last_upload_blank = true;

extern "C" int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    static const auto real = Real<int (*)(SDL_Texture*, const SDL_Rect*, const void*, int)>("SDL_UpdateTexture");
    const int result = real(texture, rect, pixels, pitch);
    int width = 0, height = 0;
    if (rect) {
        width = rect->w;
        height = rect->h;
    } else {
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    }
    const auto* bytes = static_cast<const unsigned char*>(pixels);
    const Uint32 first = *static_cast<const Uint32*>(pixels);
    last_upload_blank = true;
    for (int y = 0; y < height && last_upload_blank; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(bytes + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < width; ++x)
            if (row[x] != first) {
                last_upload_blank = false;
                break;
            }
    }
    return result;
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto real = Real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    real(renderer);
    Note(last_upload_blank ? "present-blank" : "present");
}

extern "C" int SDL_PollEvent(SDL_Event* event) {
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_PollEvent");
    return Saw(real(event), event);
}

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    static const auto real = Real<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
    return Saw(real(event, timeout), event);
}
