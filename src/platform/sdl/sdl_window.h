#pragma once
// The desktop window: the page shown as large as it fits at 4:3 (page_layout.h) with the
// pointer over it, a frame at most once a display refresh and only when something changed,
// full screen (F11 or Alt+Enter), and the screenshot of F12 with the title's word on it.
#include <SDL_events.h>
#include <SDL_render.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/host/frame.h"
#include "platform/host/page_layout.h"
#include "platform/host/system_clock.h"
#include "platform/host/window_options.h"

namespace keno {

class SdlWindow {
public:
    // Starts SDL's video and events and opens the window, hidden until its first frame;
    // throws NoDisplay when there is no display, std::runtime_error with SDL's message when
    // the window cannot be had for another reason.
    SdlWindow(const WindowOptions& options, const RunClock& clock);
    // Closes the window and SDL.
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The core whose page and pointer the window shows.
    void Attach(const CoreView& core) { core_ = &core; }

    // Handles what is the window's of an event: a change of its size or display, its
    // renderer's loss, the pointer leaving the pixel it is kept over, and its own keys (F11,
    // Alt+Enter, F12). True when the event was a key of the window's, which the game never sees.
    bool Handle(const SDL_Event& event);
    // Presents if stale and a frame is due; the milliseconds to wait for the next event, to
    // until_us or the next frame due, at most kSignalCheckMicros.
    int PresentDue(int64_t until_us);
    // Shows the page and the pointer now.
    void Present();
    // Puts the game's name back alone in the title once its notice is over.
    void RestoreTitle();

    // The page pixel under a window point (beyond the page's edge outside it).
    void PagePixelUnder(int window_x, int window_y, int& page_x, int& page_y) const;

    // For tests: the window; where the page is shown now, in the renderer's output pixels;
    // what the window shows of the last presented frame, read back from the renderer as
    // ARGB8888 rows of the renderer's output size; the frames presented so far and the
    // display's refresh period.
    SDL_Window* Window() const { return window_; }
    PageLayout Layout() const;
    std::vector<uint32_t> ReadWindowPixels();
    int64_t PresentCount() const { return presents_; }
    int64_t FrameMicros() const { return frame_us_; }

    static constexpr const char* kTitle = "Keno";
    // How long the title tells of a screenshot.
    static constexpr int64_t kTitleNoticeMicros = 4'000'000;

private:
    void Open();
    void Release();
    void CreatePageTexture();
    // The page or the pointer changed since the last present, or the window needs redrawing.
    bool Stale() const;
    // The time the next frame may be presented; frames come at most once a display refresh.
    int64_t NextFrameMicros() const { return last_present_us_ + frame_us_; }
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
    // The desktop's pointer moved to a window point.
    void PointerMoved(int window_x, int window_y);
    // Without a window manager the server leaves a full-screen window at its old size: the
    // game then gives it the screen's size and place itself.
    void FillScreenByHand();
    void ShowWindow();
    void MeasureRefresh();
    bool KeyDown(const SDL_KeyboardEvent& key);
    void ToggleFullscreen();
    void SaveScreenshot();
    // The title says `notice` after the game's name for kTitleNoticeMicros; then RestoreTitle
    // puts the name back alone.
    void ShowInTitle(const std::string& notice);

    WindowOptions options_;
    const RunClock& clock_;
    const CoreView* core_ = nullptr;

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
};

}  // namespace keno
