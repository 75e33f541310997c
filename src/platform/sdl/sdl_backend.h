#pragma once
// The desktop backend: a resizable SDL window showing the page scaled with crisp pixels and
// black bars, the keyboard and the mouse fed into the core, the steady clock, and the square-
// wave tones played through an SDL audio device (silently when there is none).
#include <SDL_audio.h>
#include <SDL_events.h>
#include <SDL_render.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/backend.h"

namespace keno {

class Platform;

// What the command line sets for the desktop.
struct SdlOptions {
    int scale = 0;  // the window's first size as a multiple of the page; 0: 2 where it fits, else 1
    bool fullscreen = false;
    int volume = 100;                         // 0 to 100
    std::filesystem::path screenshot_dir = ".";  // where F12 writes its PNG (beside the picks file)
};

class SdlBackend : public Backend {
public:
    // Opens the window (and the sound device if there is one); throws std::runtime_error
    // with SDL's message when the window cannot be had.
    explicit SdlBackend(const SdlOptions& options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The platform whose keys and mouse the events feed and whose page the waits present.
    void Attach(Platform& platform) { platform_ = &platform; }

    int64_t NowMicros() override;
    int64_t StartHundredths() override { return start_hundredths_; }
    // Both throw ProgramEnd when the window is closed.
    void WaitUntil(int64_t t_us) override;
    void WaitForInput() override;
    void Present(const Page& page) override;
    void StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) override;
    void StartAlert(int64_t start_us) override;
    int64_t AlertMicros() const override { return kAlertMicros; }

    // For tests: the window, and what it shows of the last presented frame, read back from
    // the renderer as ARGB8888 rows of the renderer's output size.
    SDL_Window* Window() const { return window_; }
    std::vector<uint32_t> ReadWindowPixels();

    static constexpr int64_t kAlertMicros = 250'000;
    static constexpr int kAlertHz = 800;

private:
    // What a presented frame showed.
    struct Shown {
        uint64_t generation;
        bool pointer;
        int x, y;
        bool operator==(const Shown&) const = default;
    };
    // A tone on the sound device's timeline, in samples.
    struct ScheduledTone {
        int64_t start, end;
        int hz;
    };

    void Release();
    void CreatePageTexture();
    Shown Showing(const Page& page) const;
    // The page or the pointer changed since the last present, or the window needs redrawing.
    bool Stale() const;
    void PresentIfStale();
    // Clears the window and draws the frame texture into the page's place.
    void RenderFrame();
    SDL_Rect PageRect() const;
    // Handles one event; true when it brought input or changed the window.
    bool Handle(const SDL_Event& event);
    bool KeyDown(const SDL_KeyboardEvent& key);
    bool TextInput(const char* text);
    void MovePointer(int window_x, int window_y);

    void Schedule(int hz, int64_t start_us, int64_t end_us);
    static void AudioCallback(void* self, Uint8* stream, int len);
    void Generate(int16_t* out, int count);

    SdlOptions options_;
    std::chrono::steady_clock::time_point start_;
    int64_t start_hundredths_ = 0;
    Platform* platform_ = nullptr;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<uint32_t> frame_;  // the page and the pointer, as last presented
    std::optional<Shown> shown_;   // empty: the window must be redrawn
    int64_t last_present_us_ = 0;

    SDL_AudioDeviceID audio_ = 0;
    // The rest is shared with the audio callback; guarded by the device lock.
    std::deque<ScheduledTone> tones_;
    int64_t position_ = 0;         // the next sample the callback writes
    int64_t callback_sample_ = 0;  // position_ and the clock when the callback last began
    int64_t callback_us_ = 0;
    double phase_ = 0;             // of the square wave, in periods
    double gain_ = 0;              // the envelope, 0 to 1
    int hz_ = 0;                   // the frequency sounding (or fading out)
    // The chain of back-to-back tones: its origin on both timelines and its end so far.
    int64_t chain_us_ = 0;
    int64_t chain_sample_ = 0;
    int64_t chain_end_us_ = -1;
    int64_t chain_end_sample_ = 0;
};

}  // namespace keno
