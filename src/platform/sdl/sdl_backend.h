#pragma once
// The desktop backend: a resizable SDL window showing the page as large as it fits at 4:3
// (page_layout.h), the keyboard and the mouse fed into the core, the steady clock, and the
// square-wave tones played through an SDL audio device (silently when there is none).
#include <SDL_audio.h>
#include <SDL_events.h>
#include <SDL_render.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/host/frame.h"
#include "platform/host/end_signals.h"
#include "platform/host/page_layout.h"
#include "platform/host/device_clock.h"
#include "platform/host/square_wave.h"
#include "platform/host/system_clock.h"
#include "platform/host/tone_chain.h"
#include "platform/host/window_module.h"
#include "platform/host/window_options.h"

namespace keno {

class SdlBackend : public Backend {
public:
    // Opens the window; throws NoDisplay when there is no display, std::runtime_error with
    // SDL's message when the window cannot be had for another reason.
    explicit SdlBackend(const WindowOptions& options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    int64_t NowMicros() override { return clock_.NowMicros(); }
    int64_t StartHundredths() override { return clock_.StartHundredths(); }
    // Both throw ProgramEnd when the window is closed or SIGTERM, SIGINT or SIGHUP came.
    void WaitUntil(int64_t t_us) override;
    void WaitForInput() override;
    void StartTone(int hz, double ticks, int64_t start_us, int64_t end_us) override;
    void StartAlert(int64_t start_us) override;

    // Shows the page and the pointer now (the waits do so when a frame is due).
    void Present();

    // For tests: the window; what it shows of the last presented frame, read back from the
    // renderer as ARGB8888 rows of the renderer's output size; the frames presented so far and
    // the display's refresh period; whether the sound device is open.
    SDL_Window* Window() const { return window_; }
    // Where the page is shown now, in the renderer's output pixels.
    PageLayout Layout() const;
    std::vector<uint32_t> ReadWindowPixels();
    int64_t PresentCount() const { return presents_; }
    int64_t FrameMicros() const { return frame_us_; }
    bool SoundOpen() const { return audio_ != 0; }

    static constexpr const char* kTitle = "Keno";
    // How long the title tells of a screenshot.
    static constexpr int64_t kTitleNoticeMicros = 4'000'000;
    // The sound device: 48 kHz, mono, 512 samples (10.7 ms) a buffer.
    static constexpr int kBufferSamples = 512;

private:
    void OpenWindow();
    void Release();
    void CreatePageTexture();
    // The page or the pointer changed since the last present, or the window needs redrawing.
    bool Stale() const;
    // The time the next frame may be presented; frames come at most once a display refresh.
    int64_t NextFrameMicros() const { return last_present_us_ + frame_us_; }
    // Presents if stale and a frame is due; the milliseconds to wait for the next event.
    int PresentDue(int64_t until_us);
    // Work common to both waits: the events, ending on request, closing an idle sound device.
    void HandleEvents(bool& input);
    // Clears the window and draws the frame texture into the page's place.
    void RenderFrame();
    // The crisp whole-number picture of the page the smooth step scales from; null when the
    // renderer cannot draw into a texture.
    SDL_Texture* SharpTexture(int scale);
    // The output pixel under a window point (window and output differ on a high-density screen).
    void OutputPixel(int window_x, int window_y, int& output_x, int& output_y) const;
    // The page pixel under the desktop's pointer, when the pointer is over the window.
    std::optional<PagePoint> PointerOnPage() const;
    // Puts the desktop's pointer back over the page pixel it was over before the layout changed.
    void KeepPointer();
    // Without a window manager the server leaves a full-screen window at its old size: the
    // game then gives it the screen's size and place itself.
    void FillScreenByHand();
    void ShowWindow();
    void MeasureRefresh();
    // Handles one event; true when it brought input or changed the window.
    bool Handle(const SDL_Event& event);
    bool KeyDown(const SDL_KeyboardEvent& key);
    bool TextInput(const char* text);
    void MovePointer(int window_x, int window_y);
    void ToggleFullscreen();
    void SaveScreenshot();
    // The title says `notice` after the game's name for kTitleNoticeMicros; then the waits
    // put the name back alone.
    void ShowInTitle(const std::string& notice);
    void RestoreTitle();

    bool OpenSound();
    void CloseSound();
    void CloseSoundIfIdle();
    void Schedule(int hz, int64_t start_us, int64_t end_us);
    static void AudioCallback(void* self, Uint8* stream, int len);

    WindowOptions options_;
    RunClock clock_;
    EndSignals signals_;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* sharp_ = nullptr;
    int sharp_scale_ = 0;
    std::vector<uint32_t> frame_;  // the page and the pointer, as last presented
    std::optional<FrameShown> shown_;   // empty: the window must be redrawn
    int64_t last_present_us_ = -1'000'000;
    int64_t frame_us_ = 16'667;
    int64_t presents_ = 0;
    int64_t title_until_us_ = -1;  // when the title's notice ends; -1: it has none
    int windowed_w_ = 0, windowed_h_ = 0;  // the window's size before full screen
    int windowed_x_ = SDL_WINDOWPOS_CENTERED, windowed_y_ = SDL_WINDOWPOS_CENTERED;  // and its place
    bool shown_window_ = false;            // the window is hidden until its first frame
    bool placed_by_hand_ = false;          // full screen was made by FillScreenByHand
    // The page pixel (its middle) the desktop's pointer is kept over since the last change of
    // full screen, until the player moves it elsewhere.
    std::optional<PagePoint> anchor_;

    bool sound_ = false;         // the audio subsystem is up
    bool sound_failed_ = false;  // there is no sound device to be had
    SDL_AudioDeviceID audio_ = 0;
    // The rest is shared with the audio callback; guarded by the device lock.
    SquareWave wave_;
    DeviceClock device_clock_;
    int64_t last_sound_us_ = 0;  // when the wave last was not idle
    ToneChain chain_{ToneChain::Ends::kTowardsClock};
};

}  // namespace keno
